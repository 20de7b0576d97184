/*
 * Orders a frame's items by four keys; the sequence breaks ties, since std::sort alone is not
 * stable.
 */
#include "platform/render/draw_list.h"

#include <algorithm>

void DrawList::Sort() {
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.space != b.space) return a.space < b.space;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
}

/*
 * Sorts the row indices on each LateUpdate and moves every row to its slot's height, leaving its x
 * alone.
 */
#include "content/quest_list.h"

#include "economy/level.h"
#include "economy/quest_order.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

void QuestList::LateUpdate() {
  QuestOrder::Sort(rows, order_);
  for (size_t slot = 0; slot < order_.size(); ++slot) {
    Level* row = rows[static_cast<size_t>(order_[slot])].get();
    RectTransform* rect = row ? row->GetComponent<RectTransform>() : nullptr;
    if (!rect) continue;
    // With the defaults, slot 2 sits at -2 * 43 - 20 = -106.
    const Vector2 at{rect->anchoredPosition().x, -static_cast<float>(slot) * pitch - firstY};
    if (rect->anchoredPosition().y != at.y) rect->SetAnchoredPosition(at);
  }
}

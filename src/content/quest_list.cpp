#include "content/quest_list.h"

#include <algorithm>

#include "economy/level.h"
#include "economy/quest_order.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

void QuestList::LateUpdate() {
  QuestOrder::Sort(rows, order_);
  float step = pitch;
  if (frame && order_.size() > 1) {
    const float room = frame->rect().height - frameMargin - firstY - rowHeight / 2;
    step = std::clamp(room / static_cast<float>(order_.size() - 1), rowHeight, pitch);
  }
  for (size_t slot = 0; slot < order_.size(); ++slot) {
    Level* row = rows[static_cast<size_t>(order_[slot])].get();
    RectTransform* rect = row ? row->GetComponent<RectTransform>() : nullptr;
    if (!rect) continue;
    const Vector2 at{rect->anchoredPosition().x, -static_cast<float>(slot) * step - firstY};
    if (rect->anchoredPosition().y != at.y) rect->SetAnchoredPosition(at);
  }
}

#include "content/panel_queue.h"

#include <algorithm>

void PanelQueue::Start() {
  // Sized once: a frame that queues a panel allocates nothing.
  waiting_.reserve(panels.size());
}

bool PanelQueue::IsWaiting(const GameObject* panel) const {
  return std::any_of(waiting_.begin(), waiting_.end(), [panel](const Ref<GameObject>& r) { return r.get() == panel; });
}

void PanelQueue::LateUpdate() {
  if (showing_ && !showing_->activeSelf()) showing_ = {};
  // A waiting panel that is gone can never show.
  std::erase_if(waiting_, [](const Ref<GameObject>& r) { return !r; });

  for (const Ref<GameObject>& panel : panels) {
    if (!panel || !panel->activeSelf() || panel.get() == showing_.get()) continue;
    if (!showing_) {
      showing_ = panel;
      continue;
    }
    panel->SetActive(false);
    if (!IsWaiting(panel.get())) waiting_.push_back(panel);
  }

  if (!showing_ && !waiting_.empty()) {
    showing_ = waiting_.front();
    waiting_.erase(waiting_.begin());
    showing_->SetActive(true);
  }
}

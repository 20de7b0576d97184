/*
 * Lifts each newly active child label clear of those placed earlier, then remembers it so that its
 * later movement is left alone.
 */
#include "content/penalty_stack.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/transform.h"

void PenaltyStack::LateUpdate() {
  // Destroyed labels go first, because the overlap loop dereferences every entry.
  std::erase_if(placed_, [](const Ref<GameObject>& label) { return !label; });
  for (Transform* child : transform()->children()) {
    GameObject* label = child->gameObject();
    if (!label->activeSelf()) continue;  // the template
    if (std::find(placed_.begin(), placed_.end(), Ref<GameObject>(label)) != placed_.end()) continue;
    // Up above whatever it covers, until it covers nothing (a handful at most).
    for (int moves = 0; moves < 32; ++moves) {
      const Vector3 at = child->localPosition;
      const Transform* covered = nullptr;
      for (const Ref<GameObject>& other : placed_) {
        const Vector3 o = other->transform()->localPosition;
        if (std::fabs(o.x - at.x) < labelWidth && std::fabs(o.y - at.y) < labelHeight) covered = other->transform();
      }
      if (!covered) break;
      // With the default height of 60, a label at 10 over one at 0 moves to 60, which the strict
      // comparison counts as clear.
      child->localPosition = Vector3(at.x, covered->localPosition.y + labelHeight, at.z);
    }
    placed_.emplace_back(label);
  }
}

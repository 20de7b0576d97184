#pragma once
// HidesWhileShown: a panel that covers controls hides them while it is
// shown and brings them back when it goes, so no control is ever left
// under another one (the video offers under the quest list's COLLECT
// buttons). Put it on the covering panel. Main thread.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class HidesWhileShown : public Behaviour<HidesWhileShown> {
 public:
  /// Scene data: the controls the panel covers.
  std::vector<Ref<GameObject>> targets;

  void OnEnable() override { Show(false); }
  void OnDisable() override { Show(true); }

 private:
  void Show(bool shown) {
    for (const Ref<GameObject>& target : targets)
      if (target) target->SetActive(shown);
  }
};

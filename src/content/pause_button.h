#pragma once
// PauseButton: the pause control. Each press flips GameManager's pause
// (pausing also recalls the balls) and shows or hides the "PAUSED" caption.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class PauseButton : public Behaviour<PauseButton> {
 public:
  /// Scene data: shown while the game is paused.
  Ref<GameObject> pausedCaption;

  /// The button's action.
  void Toggle();
  /// Keeps the caption in step with the pause flag, whoever set it.
  void Update() override;
};

#pragma once
// PauseButton: the pause control. Each press flips GameManager's pause
// (pausing also recalls the balls) and shows or hides the "PAUSED" caption.
// The caption is the player's: while a panel covers the field (and holds
// the waves) it is not drawn over the panel.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class PauseButton : public Behaviour<PauseButton> {
 public:
  /// Scene data: shown while the game is paused.
  Ref<GameObject> pausedCaption;
  /// Set by FieldCoverPause while a panel covers the field.
  bool covered = false;

  /// The button's action.
  void Toggle();
  /// Keeps the caption in step with the pause flag, whoever set it.
  void Update() override;
};

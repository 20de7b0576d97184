#pragma once
// SettingsButton: opens and closes the settings panel.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class SettingsButton : public Behaviour<SettingsButton> {
 public:
  /// Scene data: the settings panel.
  Ref<GameObject> holder;

  /// Shows the panel when hidden, hides it when shown (the button's entry point).
  void ChangeState() {
    if (holder) holder->SetActive(!holder->activeSelf());
  }
};

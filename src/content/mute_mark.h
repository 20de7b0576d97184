#pragma once
// MuteMark: the red slash over the sound button while the sound is off, so
// the off state reads at a glance (the icon's own change is subtle).

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class MuteMark : public Behaviour<MuteMark> {
 public:
  /// Scene data: the slash.
  Ref<GameObject> slash;

  void Update() override;
};

#pragma once
// PenaltyStack: the "-5" labels of blocks reaching the bottom never overlap.
// A label arrives where the block's rule puts it; if it would cover one
// still on screen, it moves up above that one, so several read as a stack
// ("-5" over "-5") instead of "-5-5 -55". Put it on the labels' parent; it
// looks only at labels it has not placed yet. Main thread.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class PenaltyStack : public Behaviour<PenaltyStack> {
 public:
  /// The room one label takes, in its parent's units.
  float labelWidth = 140;
  float labelHeight = 60;

  void LateUpdate() override;

 private:
  std::vector<Ref<GameObject>> placed_;
};

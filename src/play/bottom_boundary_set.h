#pragma once
// BottomBoundarySet: puts the bottom boundary (the collider tagged
// "Boundary" that balls and blocks react to) just under the cannon, once the
// screen fitting has settled.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class Transform;

class BottomBoundarySet : public Behaviour<BottomBoundarySet> {
 public:
  /// Scene data: the cannon.
  Ref<Transform> player;

  /// Hands Set to the delayed actions, 0.3 s of game time ahead.
  void Start() override;

 private:
  /// Places the boundary 0.1 below the cannon.
  void Set();
};

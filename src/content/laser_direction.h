#pragma once
// LaserDirection: turns the laser pick-up's bar upright when its beam is
// vertical, so the player sees which way it will fire. The wave builder
// sets the direction right after creating the pick-up, before it starts.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class Transform;

class LaserDirection : public Behaviour<LaserDirection> {
 public:
  /// Scene data: the bar sprite's object.
  Ref<Transform> bar;

  void Start() override;
};

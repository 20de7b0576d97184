#pragma once
// ResolveBug: cycles the visibility of a few interface objects once at
// start-up (which settles their layout) and brings `b` back 180 seconds after
// it was last hidden.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class ResolveBug : public Behaviour<ResolveBug> {
 public:
  /// Scene data.
  Ref<GameObject> a;
  Ref<GameObject> b;
  Ref<GameObject> c;
  Ref<GameObject> content;
  /// Seconds since `b` was last shown; starts at 60 so `b` first returns 120 s after start-up.
  float timer = 60;

  /// Cycles `a` and `b` once and moves `content` to (350, 0, 0).
  void Start() override;
  /// Counts the time since `b` was shown and brings it back after 180 s.
  void Update() override;
};

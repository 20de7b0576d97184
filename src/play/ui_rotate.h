#pragma once
// UIRotate: spins a user-interface element at a steady rate.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class RectTransform;

class UIRotate : public Behaviour<UIRotate> {
 public:
  /// The object's own rectangle, looked up when created.
  Ref<RectTransform> rect;
  /// Degrees per second, counter-clockwise positive; the default turns clockwise.
  float speed = -20;

  /// Looks up the object's own rectangle.
  void Awake() override;
  /// Turns the rectangle by `speed` times the frame time.
  void Update() override;
};

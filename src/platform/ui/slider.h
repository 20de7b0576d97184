#pragma once
// Slider: a value between minValue and maxValue set by pressing or dragging
// along its rectangle. It shows the value by moving the anchors of
// `fillRect` (stretched from the start to the value) and `handleRect`
// (placed at the value).

#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

class RectTransform;

class Slider : public Behaviour<Slider, Selectable> {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  /// Rounds the value to whole numbers.
  bool wholeNumbers = false;
  /// Stretched from the start to the value; optional.
  Ref<RectTransform> fillRect;
  /// Placed at the value; optional.
  Ref<RectTransform> handleRect;
  /// Raised with the new value whenever SetValue or the pointer changes it.
  Event<float> onValueChanged;

  float value() const { return value_; }
  /// Clamps (and rounds with wholeNumbers), updates the visuals and raises
  /// onValueChanged when the value changed.
  void SetValue(float value);
  /// As SetValue without raising onValueChanged.
  void SetValueWithoutNotify(float value);
  /// The value as a fraction 0..1 of the range (0 for an empty range).
  float normalizedValue() const;
  void SetNormalizedValue(float fraction);

  void OnEnable() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  /// Moves the value to where the pointer is along the slider.
  void UpdateDrag(const PointerEventData& data);

  float value_ = 0;
};

/*
 * Converts between a value, its fraction of the range and positions on a track. Setters go through
 * Set, which clamps, stores, redraws and then notifies. Dragging runs the other way: a screen
 * point becomes a fraction along the track, then a value through SetNormalizedValue. The fill and
 * handle are moved by their anchors alone, so they follow the track when it is resized.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/mathf.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {
bool Horizontal(Slider::Direction d) { return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft; }
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
void SetAxis(Vector2& v, bool horizontal, float value) { (horizontal ? v.x : v.y) = value; }
}  // namespace

float Slider::ClampValue(float v) const {
  // The limits may be given in either order; the clamp needs them sorted.
  float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  float next = ClampValue(v);
  // An unchanged value stops here, so holding a drag past the end of the track does not notify
  // again.
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  // Called last, so a listener already reads the new value and sees the moved parts.
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Avoids dividing by a range of almost zero.
  if (std::fabs(maxValue - minValue) < 1e-6f) return 0;
  // Works for swapped limits too: min 10, max 0 and value 2.5 give -7.5 / -10 = 0.75.
  return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float fraction) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(fraction)); }

void Slider::OnEnable() {
  // Limits may have changed since the value was stored; it is brought into range without
  // notifying.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  bool horizontal = Horizontal(direction);
  bool reversed = Reversed(direction);
  float shown = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Image* image = fill->GetComponent<Image>();
    Vector2 lo{0, 0}, hi{1, 1};
    if (image && image->type == Image::Type::Filled) {
      // A Filled image keeps its full rectangle and is cut by the fraction; other fills are
      // resized through an anchor.
      image->SetFillAmount(shown);
    } else if (reversed) {
      // Reversed, the fill grows from the far end: 0.3 covers 0.7 to 1.
      SetAxis(lo, horizontal, 1 - shown);
    } else {
      SetAxis(hi, horizontal, shown);
    }
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    float at = reversed ? 1 - shown : shown;
    // Equal anchors on the sliding axis leave the handle's length to its sizeDelta; across it, the
    // handle stretches with the track.
    SetAxis(lo, horizontal, at);
    SetAxis(hi, horizontal, at);
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

void Slider::OnPointerDown(const PointerEventData& data) {
  // The base sets the pressed look first, then the value jumps to the point pressed, without
  // waiting for a drag.
  Selectable::OnPointerDown(data);
  if (IsInteractable()) UpdateDrag(data);
}

void Slider::OnDrag(const PointerEventData& data) {
  if (IsInteractable()) UpdateDrag(data);
}

void Slider::UpdateDrag(const PointerEventData& data) {
  // The handle (or fill) moves inside its parent: that rectangle is the track.
  RectTransform* track = nullptr;
  // The handle's parent is preferred, the fill's comes next, and the slider's own rectangle is the
  // last resort.
  for (RectTransform* part : {handleRect.get(), fillRect.get()}) {
    if (track || !part) continue;
    if (Transform* parent = part->transform()->parent()) track = parent->gameObject()->GetComponent<RectTransform>();
  }
  if (!track) track = GetComponent<RectTransform>();
  if (!track) return;
  track->GetWorldCorners();  // brings the track's placement up to date
  Vector3 local = track->transform()->InverseTransformPoint({data.position.x, data.position.y, 0});
  Rect r = track->rect();
  bool horizontal = Horizontal(direction);
  float length = horizontal ? r.width : r.height;
  // A track without length has no fraction to compute and would divide by zero.
  if (length <= 0) return;
  // With the track starting at -100 and 200 long, a local x of 50 gives 0.75, or 0.25 when
  // reversed.
  float fraction = Mathf::Clamp01(((horizontal ? local.x - r.x : local.y - r.y)) / length);
  SetNormalizedValue(Reversed(direction) ? 1 - fraction : fraction);
}

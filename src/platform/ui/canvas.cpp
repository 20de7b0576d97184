#include "platform/ui/canvas.h"

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

float Canvas::scaleFactor() const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1;
  return scaler->ComputeScaleFactor(pixelSize());
}

Vector2 Canvas::pixelSize() const {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Canvas::rect() const {
  Vector2 size = pixelSize() / scaleFactor();
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::PlaceRoot() {
  if (!isRootCanvas()) return;
  float scale = scaleFactor();
  Vector2 pixels = pixelSize();
  Transform* t = transform();
  Vector3 centre{pixels.x * 0.5f, pixels.y * 0.5f, 0};
  if (Transform* parent = t->parent()) {
    // A canvas under a plain object still covers the screen: undo the
    // parent's placement so the canvas' world space is pixels.
    Vector3 parentScale = parent->lossyScale();
    t->SetRotation(0);
    t->localScale = {parentScale.x != 0 ? scale / parentScale.x : scale,
                     parentScale.y != 0 ? scale / parentScale.y : scale, 1};
    t->SetPosition(centre);
  } else {
    t->localPosition = centre;
    t->localRotation = 0;
    t->localScale = {scale, scale, 1};
  }
  if (RectTransform* rt = GetComponent<RectTransform>()) {
    Rect r = rect();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = r.size();
  }
}

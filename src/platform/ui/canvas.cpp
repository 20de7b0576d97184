/*
 * Ties a canvas to its world's registry and fits a root canvas to the screen. Enabling lists it
 * under the current world's serial, and disabling or destruction takes it off. PlaceRoot reads the
 * scale factor, then writes the Transform and the RectTransform from that one value.
 */
#include "platform/ui/canvas.h"

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas_registry.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"

namespace {
uint64_t NextCreationSerial() {
  static uint64_t last = 0;
  return ++last;
}
}  // namespace

Canvas::Canvas() : creationSerial_(NextCreationSerial()) {}

// The world serial and cached lookups are left at their defaults, so the copy neither counts as
// listed nor uses the source's components.
Canvas::Canvas(const Canvas& other)
    : Behaviour(other),
      renderMode(other.renderMode),
      worldCamera(other.worldCamera),
      sortingOrder(other.sortingOrder),
      receivesRaycasts(other.receivesRaycasts),
      creationSerial_(NextCreationSerial()) {}

Canvas::~Canvas() {
  // Normally OnDisable has taken it off already; this covers a canvas
  // freed without its disable hook.
  if (listedIn_) CanvasRegistry::Remove(listedIn_, this);
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  if (listedIn_) return;
  // Kept so that removal reaches the same list even if another world is current by then.
  listedIn_ = World::Current().serial();
  CanvasRegistry::Add(listedIn_, this);
}

void Canvas::OnDisable() {
  if (!listedIn_) return;
  CanvasRegistry::Remove(listedIn_, this);
  listedIn_ = 0;
}

// Both cached references are refreshed together, and only when the component signature differs, so
// repeated calls skip the component searches.
void Canvas::RefreshLookups() const {
  ComponentSignature now = ComponentSignature::Of(gameObject());
  if (now == lookedUp_) return;
  lookedUp_ = now;
  rect_ = GetComponent<RectTransform>();
  scaler_ = GetComponent<CanvasScaler>();
}

RectTransform* Canvas::ownRect() const {
  RefreshLookups();
  return rect_.get();
}

float Canvas::scaleFactor() const {
  RefreshLookups();
  const CanvasScaler* scaler = scaler_.get();
  // A disabled scaler counts as none.
  if (!scaler || !scaler->enabled()) return 1;
  return scaler->ComputeScaleFactor(pixelSize());
}

Vector2 Canvas::pixelSize() const {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// A 1920x1080 screen at scale 2 gives a 960x540 rectangle starting at (-480, -270). The scale must
// not be zero.
Rect Canvas::RectFor(float scale) const {
  Vector2 size = pixelSize() / scale;
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Rect Canvas::rect() const { return RectFor(scaleFactor()); }

bool Canvas::isRootCanvas() const {
  // The RectTransform keeps its way up the hierarchy; without one, look.
  if (const RectTransform* rt = ownRect()) return rt->canvasAbove() == nullptr;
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
    // Under a parent scaled by 2, a canvas scale of 1.5 becomes a local 0.75. A zero parent scale
    // cannot be undone, so the plain scale avoids dividing by it.
    t->localScale = {parentScale.x != 0 ? scale / parentScale.x : scale,
                     parentScale.y != 0 ? scale / parentScale.y : scale, 1};
    t->SetPosition(centre);
  } else {
    t->localPosition = centre;
    t->localRotation = 0;
    t->localScale = {scale, scale, 1};
  }
  if (RectTransform* rt = ownRect()) {
    // Uses the scale already applied to the Transform, so size and placement agree.
    Rect r = RectFor(scale);
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = r.size();
  }
}

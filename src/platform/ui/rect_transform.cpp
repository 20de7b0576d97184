#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

/// A root canvas on `object`, which sizes its rectangle itself.
Canvas* RootCanvasOn(const GameObject* object) {
  Canvas* canvas = object->GetComponent<Canvas>();
  return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}
}  // namespace

Vector2 RectTransform::AnchorPoint(const Rect& parent, Vector2 anchorsMin, Vector2 anchorsMax, Vector2 pivotValue) {
  return parent.min() + Mul(parent.size(), Lerp(anchorsMin, anchorsMax, pivotValue));
}

Rect RectTransform::parentRect() const {
  Transform* parent = transform()->parent();
  if (!parent) return {};
  if (Canvas* canvas = RootCanvasOn(parent->gameObject())) return canvas->rect();
  if (RectTransform* rt = parent->gameObject()->GetComponent<RectTransform>()) return rt->rect();
  return {};
}

Rect RectTransform::rect() const {
  if (Canvas* canvas = RootCanvasOn(gameObject())) return canvas->rect();
  Rect parent = parentRect();
  Vector2 size = Mul(parent.size(), anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

void RectTransform::SyncWithParent() {
  if (RootCanvasOn(gameObject())) return;
  Vector3& local = transform()->localPosition;
  Vector2 target = AnchorPoint(parentRect(), anchorMin, anchorMax, pivot);
  // A local position written since the last sync (by game code, or by a
  // re-parent that kept the world position) stands as it is. Otherwise the
  // anchored position is what stays: the element follows its anchor point.
  bool written = !(local.x == syncedLocal_.x && local.y == syncedLocal_.y);
  if (!written && !(target == syncedAnchorPoint_)) {
    local.x += target.x - syncedAnchorPoint_.x;
    local.y += target.y - syncedAnchorPoint_.y;
  }
  syncedAnchorPoint_ = target;
  syncedLocal_ = {local.x, local.y};
}

Vector2 RectTransform::anchoredPosition() {
  SyncWithParent();
  Vector3 local = transform()->localPosition;
  return Vector2{local.x, local.y} - syncedAnchorPoint_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  SyncWithParent();
  Vector3& local = transform()->localPosition;
  local.x = syncedAnchorPoint_.x + position.x;
  local.y = syncedAnchorPoint_.y + position.y;
  syncedLocal_ = {local.x, local.y};
}

Vector2 RectTransform::offsetMin() { return anchoredPosition() - Mul(sizeDelta, pivot); }

void RectTransform::SetOffsetMin(Vector2 offset) {
  Vector2 change = offset - offsetMin();
  sizeDelta -= change;
  SetAnchoredPosition(anchoredPosition() + Mul(change, Vector2{1 - pivot.x, 1 - pivot.y}));
}

Vector2 RectTransform::offsetMax() { return anchoredPosition() + Mul(sizeDelta, Vector2{1 - pivot.x, 1 - pivot.y}); }

void RectTransform::SetOffsetMax(Vector2 offset) {
  Vector2 change = offset - offsetMax();
  sizeDelta += change;
  SetAnchoredPosition(anchoredPosition() + Mul(change, pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect p = parentRect();
  if (axis == Axis::Horizontal)
    sizeDelta.x = size - p.width * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - p.height * (anchorMax.y - anchorMin.y);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.y + r.height, 0}, Vector3{r.x + r.width, r.y + r.height, 0},
          Vector3{r.x + r.width, r.y, 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
  // Bring the chain from the canvas down to here up to date first.
  std::vector<Transform*> chain;
  for (Transform* t = transform(); t; t = t->parent()) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    GameObject* o = (*it)->gameObject();
    if (Canvas* canvas = RootCanvasOn(o)) canvas->PlaceRoot();
    else if (RectTransform* rt = o->GetComponent<RectTransform>()) rt->SyncWithParent();
  }
  Affine2D m = transform()->localToWorld();
  std::array<Vector3, 4> corners = GetLocalCorners();
  for (Vector3& c : corners) c = m.Apply(c);
  return corners;
}

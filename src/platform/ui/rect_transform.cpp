/*
 * Computes UI rectangles by recursion up the hierarchy and moves localPosition when an anchor
 * point shifts. Every link upwards comes from RefreshLinks, so it must run before parentRect_,
 * parentCanvas_ or ownCanvas_ is read. The const readers only compute, while SyncTo writes the
 * Transform and remembers the anchor point and position it left there. World corners need the
 * whole chain synced first, from the outermost ancestor down, because each world matrix depends on
 * the ones above it.
 */
#include "platform/ui/rect_transform.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

/// The outermost Canvas on `t` or above it, looked up one object at a time
/// (only where the chain of RectTransforms is broken by a plain object).
Canvas* OutermostCanvasFrom(const Transform* t) {
  // The walk goes on after a hit, so the last one found, the outermost, wins.
  Canvas* found = nullptr;
  for (; t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

std::array<Vector3, 4> Corners(const Rect& r) {
  return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.y + r.height, 0}, Vector3{r.x + r.width, r.y + r.height, 0},
          Vector3{r.x + r.width, r.y, 0}};
}
}  // namespace

Vector2 RectTransform::AnchorPoint(const Rect& parent, Vector2 anchorsMin, Vector2 anchorsMax, Vector2 pivotValue) {
  return parent.min() + Mul(parent.size(), Lerp(anchorsMin, anchorsMax, pivotValue));
}

void RectTransform::RefreshLinks() const {
  const GameObject* self = gameObject();
  ComponentSignature own = ComponentSignature::Of(self);
  // The object's own links and the parent's are checked separately, so a change to one does not
  // force lookups for the other.
  if (!(own == ownComponents_)) {
    ownComponents_ = own;
    ownCanvas_ = self->GetComponent<Canvas>();
  }
  const Transform* parent = transform()->parent();
  ObjectId parentId = parent ? parent->id() : ObjectId{};
  ComponentSignature parentComponents = ComponentSignature::Of(parent ? parent->gameObject() : nullptr);
  // The parent's id is compared as well, since a re-parent must refresh the links too. Without a
  // parent both keys are the defaults, which go with null links.
  if (parentId == parentId_ && parentComponents == parentComponents_) return;
  parentId_ = parentId;
  parentComponents_ = parentComponents;
  parentRect_ = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
  parentCanvas_ = parent ? parent->gameObject()->GetComponent<Canvas>() : nullptr;
}

Canvas* RectTransform::canvasAbove() const {
  RefreshLinks();
  const Transform* parent = transform()->parent();
  if (!parent) return nullptr;
  // The parent answers from its own kept links, so the climb costs type lookups only where a plain
  // object breaks the chain.
  if (const RectTransform* up = parentRect_.get()) return up->rootCanvas();
  return OutermostCanvasFrom(parent);
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* above = canvasAbove();
  return above ? above : ownCanvas_.get();
}

Canvas* RectTransform::RootCanvasHere() const {
  RefreshLinks();
  Canvas* own = ownCanvas_.get();
  return own && !canvasAbove() ? own : nullptr;
}

Canvas* RectTransform::RootCanvasOnParent() const {
  RefreshLinks();
  Canvas* canvas = parentCanvas_.get();
  if (!canvas) return nullptr;
  if (const RectTransform* up = parentRect_.get()) return up->RootCanvasHere();
  // A canvas was found on the parent, so the first parent() cannot be null here. Another canvas
  // higher up means this one is nested and not the root.
  return OutermostCanvasFrom(transform()->parent()->parent()) ? nullptr : canvas;
}

Rect RectTransform::parentRect() const {
  if (!transform()->parent()) return {};
  if (Canvas* canvas = RootCanvasOnParent()) return canvas->rect();
  // RootCanvasOnParent has just refreshed the links, so parentRect_ is current.
  if (const RectTransform* up = parentRect_.get()) return up->rect();
  return {};
}

Rect RectTransform::RectIn(const Rect& parent) const {
  // For example, a parent 200 wide with anchors 0 to 1, sizeDelta -20 and pivot 0.5 gives width
  // 180 and x -90.
  Vector2 size = Mul(parent.size(), anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
  if (Canvas* canvas = RootCanvasHere()) return canvas->rect();
  return RectIn(parentRect());
}

void RectTransform::SyncWithParent() {
  // The canvas places its own root; syncing to anchors here would move it.
  if (RootCanvasHere()) return;
  SyncTo(parentRect());
}

void RectTransform::SyncTo(const Rect& parent) {
  Vector3& local = transform()->localPosition;
  Vector2 target = AnchorPoint(parent, anchorMin, anchorMax, pivot);
  // A local position written since the last sync (by game code, or by a
  // re-parent that kept the world position) stands as it is. Otherwise the
  // anchored position is what stays: the element follows its anchor point.
  bool written = !(local.x == syncedLocal_.x && local.y == syncedLocal_.y);
  // Example: a parent growing from x -100, width 200 to x -150, width 300 moves a right anchor
  // from 100 to 150. An element at 90 goes to 140 and stays 10 left of it.
  if (!written && !(target == syncedAnchorPoint_)) {
    local.x += target.x - syncedAnchorPoint_.x;
    local.y += target.y - syncedAnchorPoint_.y;
  }
  // Recorded even when nothing moved, so a position written from outside becomes the new base and
  // is read against the current anchor point.
  syncedAnchorPoint_ = target;
  syncedLocal_ = {local.x, local.y};
}

Vector2 RectTransform::anchoredPosition() {
  SyncWithParent();
  Vector3 local = transform()->localPosition;
  return Vector2{local.x, local.y} - syncedAnchorPoint_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  // Syncing first brings syncedAnchorPoint_ up to date with the present parent, anchors and pivot
  // before the offset is added.
  SyncWithParent();
  Vector3& local = transform()->localPosition;
  local.x = syncedAnchorPoint_.x + position.x;
  local.y = syncedAnchorPoint_.y + position.y;
  // Without this the next sync would take the new position for an outside write and not follow the
  // anchors.
  syncedLocal_ = {local.x, local.y};
}

Vector2 RectTransform::offsetMin() { return anchoredPosition() - Mul(sizeDelta, pivot); }

void RectTransform::SetOffsetMin(Vector2 offset) {
  // Moves the lower-left corner and keeps the upper-right one. With size 100, pivot 0.5 and
  // anchored position 0, going from -50 to -30 gives size 80 and position 10, so the right edge
  // stays at 50.
  Vector2 change = offset - offsetMin();
  sizeDelta -= change;
  SetAnchoredPosition(anchoredPosition() + Mul(change, Vector2{1 - pivot.x, 1 - pivot.y}));
}

Vector2 RectTransform::offsetMax() { return anchoredPosition() + Mul(sizeDelta, Vector2{1 - pivot.x, 1 - pivot.y}); }

void RectTransform::SetOffsetMax(Vector2 offset) {
  Vector2 change = offset - offsetMax();
  sizeDelta += change;
  // Here the pivot shifts by its own fraction of the growth, which keeps the lower-left corner in
  // place.
  SetAnchoredPosition(anchoredPosition() + Mul(change, pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  // With a parent 200 wide and anchors 0.25 to 0.75 the span is 100, so a size of 150 needs
  // sizeDelta 50.
  Rect p = parentRect();
  if (axis == Axis::Horizontal)
    sizeDelta.x = size - p.width * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - p.height * (anchorMax.y - anchorMin.y);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const { return Corners(rect()); }

Rect RectTransform::SyncChain() {
  RefreshLinks();
  Transform* parent = transform()->parent();
  Rect above;
  if (RectTransform* up = parentRect_.get())
    above = up->SyncChain();
  else if (parent)
    above = SyncPlainChain(parent);
  if (Canvas* canvas = RootCanvasHere()) {
    canvas->PlaceRoot();
    return canvas->rect();
  }
  SyncTo(above);
  // Built from the rectangle handed down, so each level is computed once instead of climbing again
  // through rect().
  return RectIn(above);
}

Rect RectTransform::SyncPlainChain(Transform* plain) {
  // Ancestors are synced for their placement alone; their rectangles are dropped, since a plain
  // object passes none on.
  if (Transform* parent = plain->parent()) {
    if (RectTransform* up = parent->gameObject()->GetComponent<RectTransform>())
      up->SyncChain();
    else
      SyncPlainChain(parent);
  }
  Canvas* canvas = plain->gameObject()->GetComponent<Canvas>();
  // A nested canvas gives no rectangle here, in agreement with parentRect().
  if (!canvas || !canvas->isRootCanvas()) return {};
  canvas->PlaceRoot();
  return canvas->rect();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
  // Bring the chain from the canvas down to here up to date first.
  Rect r = SyncChain();
  Affine2D m = transform()->localToWorld();
  std::array<Vector3, 4> corners = Corners(r);
  for (Vector3& c : corners) c = m.Apply(c);
  return corners;
}

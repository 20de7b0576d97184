#pragma once
// RectTransform: the rectangle of a UI element relative to its parent's.
//
// It lives beside the object's Transform: rotation and scale are the
// Transform's localRotation and localScale, and the Transform's
// localPosition is the pivot's place in the parent rectangle's space.
// The rectangle follows these rules:
//   size          = parentSize * (anchorMax - anchorMin) + sizeDelta
//   anchor point  = parentRect.min + parentSize * Lerp(anchorMin, anchorMax, pivot)
//   localPosition = anchor point + anchoredPosition
// The anchored position is kept when the parent rectangle, the anchors or
// the pivot change (the element moves with its anchors), through
// a re-parent that keeps local values (SetParent(p, false), Instantiate
// under a parent), and from a template to its copies. Game code may still
// write the Transform's localPosition directly, and a re-parent that keeps
// the world position writes it too: the next access or layout then reads
// the anchored position from it.
//
// The root of a canvas is sized and placed by its Canvas (screen size over
// the scale factor, centred on the screen), so the world space of every UI
// element is screen pixels with the origin at the bottom left.
//
// What it finds up the hierarchy (the parent's RectTransform and Canvas, a
// Canvas on its own object) it keeps, and looks again only when the parent
// or the component list of either object has changed, so the accessors
// cost no type lookups in a steady UI.

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"
#include "platform/ui/component_signature.h"
#include "platform/ui/rect.h"

class Canvas;
class CanvasSystem;
class Transform;

class RectTransform : public Behaviour<RectTransform> {
 public:
  enum class Axis { Horizontal, Vertical };

  /// Lower-left anchor as a fraction of the parent rectangle (0..1 each).
  Vector2 anchorMin{0.5f, 0.5f};
  /// Upper-right anchor as a fraction of the parent rectangle.
  Vector2 anchorMax{0.5f, 0.5f};
  /// The point of this rectangle that localPosition places, as a fraction of its size.
  Vector2 pivot{0.5f, 0.5f};
  /// Size beyond the anchors' span (the plain size when both anchors coincide).
  Vector2 sizeDelta{100, 100};

  /// Pivot position relative to the anchor point; any time on the main thread.
  Vector2 anchoredPosition();
  void SetAnchoredPosition(Vector2 position);
  /// Lower-left corner relative to the lower-left anchor.
  Vector2 offsetMin();
  void SetOffsetMin(Vector2 offset);
  /// Upper-right corner relative to the upper-right anchor.
  Vector2 offsetMax();
  void SetOffsetMax(Vector2 offset);
  /// Sets the size along one axis keeping the anchors (sizeDelta follows).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// This rectangle in its own local space (the pivot at the origin).
  Rect rect() const;
  /// Corners in local space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  /// Corners in world space (screen pixels under a canvas), same order.
  std::array<Vector3, 4> GetWorldCorners();
  /// The parent's rectangle this one is laid out in (zero-size at the origin
  /// without a rectangle parent).
  Rect parentRect() const;
  /// The outermost Canvas above (or on) this object, or nullptr.
  Canvas* rootCanvas() const;
  /// The outermost Canvas on an ancestor of this object, or nullptr.
  Canvas* canvasAbove() const;

  /// Brings localPosition up to date with a changed parent rectangle,
  /// anchors or pivot. Called by the canvas layout and by the accessors.
  void SyncWithParent();

 private:
  // The canvas layout walks top-down and hands each element its parent's
  // rectangle instead of having it look up.
  friend class CanvasSystem;

  /// Where `anchors` and `pivotValue` put the anchor point inside `parent`.
  static Vector2 AnchorPoint(const Rect& parent, Vector2 anchorsMin, Vector2 anchorsMax, Vector2 pivotValue);
  /// SyncWithParent for a known parent rectangle (not for a root canvas).
  void SyncTo(const Rect& parent);
  /// rect() for a known parent rectangle (not for a root canvas).
  Rect RectIn(const Rect& parent) const;
  /// Looks the neighbours up again when the parent or a component list changed.
  void RefreshLinks() const;
  /// The Canvas on this object when no Canvas is above it.
  Canvas* RootCanvasHere() const;
  /// The root Canvas on the parent object, or nullptr.
  Canvas* RootCanvasOnParent() const;
  /// Brings the chain from the outermost canvas down to here up to date,
  /// outermost first, and returns this rectangle.
  Rect SyncChain();
  /// SyncChain above an ancestor that has no RectTransform: returns the
  /// canvas rectangle when `plain` carries a root Canvas, else none.
  static Rect SyncPlainChain(Transform* plain);

  // The anchor point and local position at the last sync; a new element
  // starts at anchored position zero.
  Vector2 syncedAnchorPoint_;
  Vector2 syncedLocal_;

  // Lookups kept between calls, with what they were found for. Refs, so a
  // freed component reads as none; the signatures say when to look again.
  mutable ComponentSignature ownComponents_;
  mutable Ref<Canvas> ownCanvas_;
  mutable ObjectId parentId_;
  mutable ComponentSignature parentComponents_;
  mutable Ref<RectTransform> parentRect_;
  mutable Ref<Canvas> parentCanvas_;
};

#pragma once
// UiRect: where an interface element sits in its parent, in the terms of a
// RectTransform (anchors, pivot, anchored position, size), with the few
// placements the game's panels and windows are laid out with.

#include "platform/engine/vector2.h"

/// Where an element sits in its parent: anchors, pivot, anchored position and size.
struct UiRect {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position;
  Vector2 size{100, 100};

  /// A fixed-size element whose centre sits at `position` from the point `anchor` of the parent.
  static UiRect At(Vector2 anchor, Vector2 position, Vector2 size);
  /// The same with another pivot (e.g. a row hanging from the top by its top edge).
  static UiRect At(Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size);
  /// A row across the parent with `left` and `right` insets, its centre `y`
  /// from the anchor line `anchorY` (1 top, 0.5 middle, 0 bottom), `height` high.
  static UiRect Row(float anchorY, float left, float right, float y, float height);
  /// Fills the parent, inset by `inset` on every side.
  static UiRect Fill(float inset = 0);
  /// Spans the parent's width at the top (or bottom), `height` high, `offset` from that edge.
  static UiRect TopStrip(float height, float offset = 0);
  static UiRect BottomStrip(float height, float offset = 0);
};

#pragma once
// DrawList: what one frame draws, as a flat list of primitives that every
// renderer (world renderers, UI graphics) appends to during the Render stage
// and a backend (SDL window, software surface, null) then draws in order.
//
// World items are in world units and are drawn through the camera; screen
// items are in pixels with the origin at the bottom left. Items are sorted
// by (space: world first, then screen), then by `layer` (canvas sorting
// order for the UI, sorting order for world renderers), then by `order`
// (hierarchy order in the UI, order in layer in the world), then by the
// sequence they were added in. Text is referenced, not copied: the owning
// component keeps it alive until the frame is drawn. The list keeps its
// capacity between frames so a warm frame allocates nothing.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/transform.h"
#include "platform/render/sprite.h"

enum class DrawSpace : uint8_t { World, Screen };
enum class DrawKind : uint8_t { Shape, Text, Line };
enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };
enum class TextAlign : uint8_t { Left, Center, Right };

struct DrawItem {
  DrawKind kind = DrawKind::Shape;
  DrawSpace space = DrawSpace::World;
  int layer = 0;
  int order = 0;
  uint32_t sequence = 0;
  /// Maps the unit square [-0.5, 0.5]^2 onto the target (shapes and text box).
  Affine2D transform;
  Color color;
  // Shape.
  const Sprite* sprite = nullptr;  // nullptr draws a plain box
  FillMethod fill = FillMethod::None;
  /// Visible share of the shape, 0..1 (values outside are held within).
  float fillAmount = 1;
  /// 0: fill from left / bottom / top of the circle; 1: from the other
  /// side (right / top / bottom). Radial fills run clockwise.
  int fillOrigin = 0;
  // Text: the string, its glyph (em) height in target units (world units or
  // pixels, after the transform), horizontal alignment inside the box the
  // transform maps the unit square onto; vertically centred in the box.
  // Backends draw text upright (a rotated box places it, does not turn it).
  std::string_view text;
  float fontSize = 0;
  TextAlign align = TextAlign::Center;
  // Line: end points, widths and colours (colour above is the start colour).
  Vector2 from, to;
  float fromWidth = 0, toWidth = 0;
  Color toColor;
};

class DrawList {
 public:
  void Clear() {
    items_.clear();
    sequence_ = 0;
  }
  /// Appends an item; fills in its sequence number.
  DrawItem& Add(const DrawItem& item) {
    items_.push_back(item);
    items_.back().sequence = sequence_++;
    return items_.back();
  }
  /// Sorts into drawing order (see above).
  void Sort();
  const std::vector<DrawItem>& items() const { return items_; }
  size_t size() const { return items_.size(); }

 private:
  std::vector<DrawItem> items_;
  uint32_t sequence_ = 0;
};

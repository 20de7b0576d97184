#pragma once
// UiBuilder: the few shapes the main scene's interface is made of — plain
// rectangles, rounded panels with a soft vertical gradient, labels and
// buttons — placed with anchors in the 540x960 reference layout. Labels are
// not raycast targets, so only panels and buttons stop the player's aiming.
// Used by the scene builder while it builds a scene; holds no scene state.

#include <map>
#include <string>

#include "game/content_ui_theme.h"
#include "platform/engine/color.h"
#include "platform/engine/vector2.h"
#include "platform/render/sprite.h"
#include "platform/ui/text.h"

class Button;
class GameObject;
class Image;
class Transform;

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

class UiBuilder {
 public:
  explicit UiBuilder(const UiTheme& theme) : theme_(theme) {}

  const UiTheme& theme() const { return theme_; }

  /// An empty element (a RectTransform) under `parent`.
  GameObject* Node(Transform* parent, const std::string& name, const UiRect& rect);
  /// A rounded box in `color`; `corner` is the radius as a share of the shorter side.
  Image* Box(Transform* parent, const std::string& name, const UiRect& rect, Color color, float corner = 0.25f);
  /// A rounded box shaded from `top` to `bottom`.
  Image* Gradient(Transform* parent, const std::string& name, const UiRect& rect, Color top, Color bottom,
                  float corner = 0.25f);
  /// A circle (or ring) in `color`.
  Image* Circle(Transform* parent, const std::string& name, const UiRect& rect, Color color, bool ring = false);
  /// A label; not a raycast target.
  Text* Label(Transform* parent, const std::string& name, const UiRect& rect, const std::string& text, int fontSize,
              Color color, Text::Anchor alignment = Text::Anchor::MiddleCenter);
  /// A rounded button with a centred caption child named "Caption".
  Button* MakeButton(Transform* parent, const std::string& name, const UiRect& rect, Color color,
                     const std::string& caption, int fontSize, Color captionColor, float corner = 0.3f);
  /// A round icon button: a circle with a glyph on it.
  Button* RoundButton(Transform* parent, const std::string& name, const UiRect& rect, Color color,
                      const std::string& glyph, int fontSize, Color glyphColor);
  /// A window: full-screen dim shade (which catches presses) with a
  /// rounded panel `size` big in its middle; returns the panel.
  GameObject* Window(Transform* parent, const std::string& name, Vector2 size, Vector2 offset = {});

  /// Shared sprites by look (built once per builder).
  SpriteRef RoundedSprite(float corner, Color top = Color::white(), Color bottom = Color::white());
  SpriteRef ShapeSprite(SpriteShape shape, Color top = Color::white(), Color bottom = Color::white());

 private:
  UiTheme theme_;
  std::map<std::string, SpriteRef> sprites_;
};

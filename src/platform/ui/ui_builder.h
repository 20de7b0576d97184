#pragma once
// UiBuilder: the few shapes the game's interface is made of — plain
// rectangles, rounded panels with a soft vertical gradient, labels, buttons
// and windows — placed with anchors in the 540x960 reference layout, in the
// colours of a UiTheme. Labels are not raycast targets, so only panels and
// buttons stop the player's aiming. Used by whatever builds an overlay, a
// dialog or the main scene; holds no scene state beyond its shared sprites.

#include <map>
#include <string>

#include "platform/engine/color.h"
#include "platform/engine/vector2.h"
#include "platform/render/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_theme.h"

class Button;
class GameObject;
class Image;
class Transform;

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

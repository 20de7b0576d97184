/*
 * Builds interface elements in code and hands back the component or object the caller goes on
 * with. Every element starts in Node, which creates the object and copies a UiRect into its
 * RectTransform; the other builders then add an Image or a Text, and the button builders put a
 * Button beside the Image. Sprites come from one cache keyed by a text of their look, so elements
 * that look alike share a sprite, and a tint for one element belongs in its Image's colour.
 */
#include "platform/ui/ui_builder.h"

#include <cstdio>
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

// A null `parent` leaves the object unparented. The size goes to sizeDelta, so on an axis where
// the anchors differ it is added to the span between them.
GameObject* UiBuilder::Node(Transform* parent, const std::string& name, const UiRect& rect) {
  GameObject* object = GameObject::Create(name);
  if (parent) object->transform()->SetParent(parent, false);
  RectTransform* rt = object->AddComponent<RectTransform>();
  rt->anchorMin = rect.anchorMin;
  rt->anchorMax = rect.anchorMax;
  rt->pivot = rect.pivot;
  rt->sizeDelta = rect.size;
  rt->SetAnchoredPosition(rect.position);
  return object;
}

SpriteRef UiBuilder::RoundedSprite(float corner, Color top, Color bottom) {
  char key[96];
  // The key must hold everything that varies between these sprites. The corner is rounded to three
  // decimals, so 0.2501 and 0.2504 both become 0.250 and get whichever sprite was built first.
  std::snprintf(key, sizeof key, "ui rounded %.3f %08x %08x", corner, top.ToRgba32(), bottom.ToRgba32());
  SpriteRef& sprite = sprites_[key];
  if (!sprite) {
    auto s = std::make_shared<Sprite>();
    s->name = key;
    s->shape = SpriteShape::RoundedBox;
    s->cornerRadius = corner;
    s->top = top;
    s->bottom = bottom;
    sprite = s;
  }
  return sprite;
}

SpriteRef UiBuilder::ShapeSprite(SpriteShape shape, Color top, Color bottom) {
  char key[96];
  std::snprintf(key, sizeof key, "ui shape %d %08x %08x", static_cast<int>(shape), top.ToRgba32(), bottom.ToRgba32());
  SpriteRef& sprite = sprites_[key];
  if (!sprite) {
    auto s = std::make_shared<Sprite>();
    s->name = key;
    s->shape = shape;
    s->top = top;
    s->bottom = bottom;
    // Set for every shape and absent from the key, which works only while it is a constant.
    s->ringThickness = 0.18f;
    sprite = s;
  }
  return sprite;
}

Image* UiBuilder::Box(Transform* parent, const std::string& name, const UiRect& rect, Color color, float corner) {
  Image* image = Node(parent, name, rect)->AddComponent<Image>();
  image->color = color;
  if (corner > 0) image->sprite = RoundedSprite(corner);
  return image;
}

Image* UiBuilder::Gradient(Transform* parent, const std::string& name, const UiRect& rect, Color top, Color bottom,
                           float corner) {
  Image* image = Node(parent, name, rect)->AddComponent<Image>();
  image->sprite = RoundedSprite(corner, top, bottom);
  return image;
}

Image* UiBuilder::Circle(Transform* parent, const std::string& name, const UiRect& rect, Color color, bool ring) {
  Image* image = Node(parent, name, rect)->AddComponent<Image>();
  image->color = color;
  image->sprite = ShapeSprite(ring ? SpriteShape::Ring : SpriteShape::Circle);
  return image;
}

Text* UiBuilder::Label(Transform* parent, const std::string& name, const UiRect& rect, const std::string& text,
                       int fontSize, Color color, Text::Anchor alignment) {
  Text* label = Node(parent, name, rect)->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  label->raycastTarget = false;
  return label;
}

Button* UiBuilder::MakeButton(Transform* parent, const std::string& name, const UiRect& rect, Color color,
                              const std::string& caption, int fontSize, Color captionColor, float corner) {
  // A light top-to-bottom shade under the colour, so the game can recolour
  // the button (affordability) and keep the shading.
  Image* image = Node(parent, name, rect)->AddComponent<Image>();
  image->color = color;
  image->sprite = RoundedSprite(corner, Color::white(), Color(0.82f, 0.82f, 0.86f, 1));
  Button* button = image->gameObject()->AddComponent<Button>();
  // An empty caption creates no "Caption" child, so code that looks for one must allow for that.
  if (!caption.empty()) Label(image->transform(), "Caption", UiRect::Fill(), caption, fontSize, captionColor);
  return button;
}

Button* UiBuilder::RoundButton(Transform* parent, const std::string& name, const UiRect& rect, Color color,
                               const std::string& glyph, int fontSize, Color glyphColor) {
  Image* image = Node(parent, name, rect)->AddComponent<Image>();
  image->color = color;
  image->sprite = ShapeSprite(SpriteShape::Circle, Color::white(), Color(0.8f, 0.8f, 0.86f, 1));
  Button* button = image->gameObject()->AddComponent<Button>();
  Label(image->transform(), "Glyph", UiRect::Fill(), glyph, fontSize, glyphColor);
  return button;
}

// `name` goes to the shade, while the panel inside it is always called "Window". The returned
// panel is the shade's child, so hiding or destroying the panel alone leaves the shade in place.
GameObject* UiBuilder::Window(Transform* parent, const std::string& name, Vector2 size, Vector2 offset) {
  Image* dim = Box(parent, name, UiRect::Fill(), theme_.dim, 0);
  Image* panel = Gradient(dim->transform(), "Window", UiRect::At({0.5f, 0.5f}, offset, size), theme_.panelTop,
                          theme_.panel, 0.08f);
  return panel->gameObject();
}

#pragma once
// TextMesh: a text label placed in the world (the numbers on blocks, the
// penalty and bonus labels), drawn with the game's font.
//
// The glyph height (em) in local units is characterSize * fontSize / 10,
// with fontSize 0 read as 13; the object's scale applies on top. The text is
// centred on the object by default. The label keeps the text; the frame's
// draw list refers to it, so it is copied only when the game sets it.

#include <string>

#include "platform/engine/color.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderer.h"

class TextMesh : public Behaviour<TextMesh, Renderer> {
 public:
  /// What the label shows (UTF-8).
  std::string text;
  /// Scale of the glyphs; scene data.
  float characterSize = 1;
  /// Font size; the game changes it with the number of digits.
  int fontSize = 0;
  Color color = Color::white();
  /// Horizontal placement around the object's position.
  TextAlign alignment = TextAlign::Center;

  /// Glyph height in world units, as drawn (scale included).
  float worldGlyphHeight() const;

  void Submit(DrawList& list) override;
};

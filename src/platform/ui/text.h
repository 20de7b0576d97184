#pragma once
// Text: a label drawn in the element's rectangle with the game's font.
// `fontSize` is in canvas units (pixels times the canvas scale).

#include <string>

#include "platform/ui/graphic.h"

class Text : public Behaviour<Text, Graphic> {
 public:
  enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

  std::string text;
  int fontSize = 14;
  Anchor alignment = Anchor::UpperLeft;

  /// A new label's text is near black (50, 50, 50).
  Text() { color = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1); }

  void Draw(DrawList& list, const DrawContext& context) const override;

  /// `text` broken at spaces into lines that fit `width` canvas units at
  /// `fontSize` (glyphs taken as kAverageGlyphWidth em wide; a word longer
  /// than a line stays whole). Lines already in the text are kept.
  static std::string Wrapped(const std::string& text, int fontSize, float width);
  /// An average glyph's width in ems, on the generous side.
  static constexpr float kAverageGlyphWidth = 0.56f;
};

#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/draw_list.h"

namespace {
/// Line height as a multiple of the font size, for placing the text box.
constexpr float kLineHeight = 1.15f;
}  // namespace

void Text::Draw(DrawList& list, const DrawContext& context) const {
  Color c = drawColor();
  if (text.empty() || fontSize <= 0 || c.a <= 0) return;
  const Rect& r = context.rect;
  int column = static_cast<int>(alignment) % 3;
  int row = static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
  int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  float boxHeight = std::min(r.height, static_cast<float>(fontSize) * kLineHeight * static_cast<float>(lines));
  // The backend centres text vertically in its box, so the box itself does
  // the vertical alignment: a strip at the top, middle or bottom.
  float boxBottom = row == 0 ? r.y + r.height - boxHeight : (row == 1 ? r.y + (r.height - boxHeight) * 0.5f : r.y);
  Affine2D box;
  box.a = r.width;
  box.d = boxHeight;
  box.tx = r.x + r.width * 0.5f;
  box.ty = boxBottom + boxHeight * 0.5f;

  DrawItem item;
  item.kind = DrawKind::Text;
  item.space = DrawSpace::Screen;
  item.layer = context.layer;
  item.order = context.order;
  item.transform = context.toScreen * box;
  item.color = c;
  item.text = text;
  // Glyph height in pixels: the canvas scale times the element's own.
  float verticalScale = std::sqrt(context.toScreen.c * context.toScreen.c + context.toScreen.d * context.toScreen.d);
  item.fontSize = static_cast<float>(fontSize) * verticalScale;
  item.align = column == 0 ? TextAlign::Left : (column == 1 ? TextAlign::Center : TextAlign::Right);
  list.Add(item);
}

std::string Text::Wrapped(const std::string& text, int fontSize, float width) {
  const float glyph = kAverageGlyphWidth * static_cast<float>(std::max(fontSize, 1));
  const size_t perLine = std::max<size_t>(1, static_cast<size_t>(width / glyph));
  std::string out;
  size_t lineStart = 0;  // where the current output line begins in `out`
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = text.find_first_of(" \n", i);
    const std::string word = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
    const size_t lineLength = out.size() - lineStart;
    if (lineLength > 0 && lineLength + 1 + word.size() > perLine) {
      out += '\n';
      lineStart = out.size();
    } else if (lineLength > 0) {
      out += ' ';
    }
    out += word;
    if (end == std::string::npos) break;
    if (text[end] == '\n') {
      out += '\n';
      lineStart = out.size();
    }
    i = end + 1;
  }
  return out;
}

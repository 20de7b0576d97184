// Drawing a frame in bands on several threads gives the very picture of one
// pass on one thread, whatever crosses the band edges; a frame with more
// text lookups than the text cache holds still gets every label.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/pixel_canvas.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/sprite.h"
#include "platform/render/text_cache.h"

namespace {

/// Shapes, lines and labels scattered over an odd-sized canvas, rotated and
/// half transparent, so that many of them straddle band edges.
DrawList Scene(const std::vector<std::shared_ptr<const Sprite>>& sprites) {
  DrawList list;
  for (int i = 0; i < 40; ++i) {
    DrawItem item;
    item.space = DrawSpace::Screen;
    const float angle = 0.3f * static_cast<float>(i);
    const float size = 8.0f + static_cast<float>((i * 7) % 23);
    item.transform.a = size * std::cos(angle);
    item.transform.b = size * std::sin(angle);
    item.transform.c = -size * std::sin(angle);
    item.transform.d = size * std::cos(angle);
    item.transform.tx = static_cast<float>((i * 37) % 97);
    item.transform.ty = static_cast<float>((i * 53) % 131);
    item.color = Color(0.2f + 0.02f * static_cast<float>(i), 0.5f, 0.9f - 0.02f * static_cast<float>(i),
                       i % 3 == 0 ? 0.5f : 1.0f);
    item.sprite = sprites[static_cast<size_t>(i) % sprites.size()].get();
    if (i % 5 == 1) {
      item.kind = DrawKind::Line;
      item.from = {item.transform.tx, item.transform.ty};
      item.to = {item.transform.tx + 30, item.transform.ty - 40};
      item.fromWidth = 1 + static_cast<float>(i % 4);
      item.toWidth = 0.5f;
      item.toColor = Color::white();
    }
    if (i % 5 == 3) {
      item.kind = DrawKind::Text;
      item.text = i % 2 ? "1.23K" : "45";
      item.fontSize = 10.0f + static_cast<float>(i % 3) * 6;
      item.transform.b = item.transform.c = 0;
    }
    list.Add(item);
  }
  return list;
}

PixelCanvas Draw(const DrawList& list, TextCache& text, int helperThreads) {
  PixelCanvas canvas(97, 131);
  SoftwareRasterizer rasterizer(&text, helperThreads);
  RenderView view;
  view.backgroundColor = Color::FromBytes(10, 20, 30);
  rasterizer.Draw(list, view, canvas);
  return canvas;
}

bool SamePixels(const PixelCanvas& a, const PixelCanvas& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.pixels(), b.pixels(), static_cast<size_t>(a.width()) * a.height() * 4) == 0;
}

TEST(BandedDrawing, ThreadsDrawTheSamePictureAsOnePass) {
  const std::vector<std::shared_ptr<const Sprite>> sprites{
      Sprite::Make("box", SpriteShape::Box), Sprite::Make("rounded", SpriteShape::RoundedBox),
      Sprite::Make("circle", SpriteShape::Circle), Sprite::Make("glow", SpriteShape::Glow),
      Sprite::Make("ring", SpriteShape::Ring)};
  const DrawList list = Scene(sprites);
  TextCache text;
  const PixelCanvas alone = Draw(list, text, 0);
  for (int helpers : {1, 3, 7}) EXPECT_TRUE(SamePixels(alone, Draw(list, text, helpers))) << helpers << " helpers";
  // The picture is not just the background.
  bool drawn = false;
  for (int y = 0; y < alone.height() && !drawn; ++y)
    for (int x = 0; x < alone.width(); ++x) drawn = drawn || alone.At(x, y) != alone.At(0, 0);
  EXPECT_TRUE(drawn);
}

TEST(BandedDrawing, MoreItemsThanTheTextCacheHoldsStillDrawsEveryLabel) {
  const std::vector<std::shared_ptr<const Sprite>> sprites{Sprite::Make("box", SpriteShape::Box)};
  const DrawList list = Scene(sprites);
  TextCache roomy;
  if (!roomy.hasFont()) GTEST_SKIP() << "no font installed";
  TextCache tight(2);  // fewer entries than the frame has labels of distinct text and size
  EXPECT_TRUE(SamePixels(Draw(list, roomy, 3), Draw(list, tight, 3)));
}

TEST(BandedDrawing, LabelsFittedToTheirBoxAtSeveralSizesDrawTheirOwnMasks) {
  // Five interface labels, each far wider than its box: each is looked up at
  // its own size and again at a smaller one, so the frame makes more lookups
  // than the small cache holds although it has fewer labels than that.
  DrawList list;
  const char* texts[] = {"111111111", "222222222", "333333333", "444444444", "555555555"};
  for (int i = 0; i < 5; ++i) {
    DrawItem item;
    item.kind = DrawKind::Text;
    item.space = DrawSpace::Screen;
    item.text = texts[i];
    item.fontSize = 30;
    item.transform.a = 40;  // the box: 40 pixels wide
    item.transform.d = 24;
    item.transform.tx = 48;
    item.transform.ty = 12 + 25 * static_cast<float>(i);
    item.color = Color::white();
    list.Add(item);
  }
  TextCache roomy;
  if (!roomy.hasFont()) GTEST_SKIP() << "no font installed";
  TextCache tight(6);
  EXPECT_TRUE(SamePixels(Draw(list, roomy, 3), Draw(list, tight, 3)));
}

}  // namespace

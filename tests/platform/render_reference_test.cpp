// The software rasteriser keeps drawing the very same pixels: a fixed scene
// of every kind of shape the game draws (blocks with their shade and
// halo, balls and their glows, sparks, beams, rings, filled dials, rotated
// and half-transparent items, at sub-pixel places) is drawn at two screen
// sizes, on one thread and on several, and each picture's fingerprint must
// be the one recorded from the rasteriser as it was first written. A faster
// inner loop that rounds one pixel differently fails here; the picture it
// drew is saved beside the test's temporary files for a look. The same
// scene with the blocks' numbers and the interface's labels on it checks
// the text as well.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/pixel_canvas.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/software_render_backend.h"
#include "platform/render/sprite.h"
#include "platform/render/text_cache.h"

namespace {

/// A small fixed generator, so the scene never depends on the game's.
class SceneRandom {
 public:
  float Unit() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(state_ >> 40) / static_cast<float>(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

std::shared_ptr<Sprite> Shape(SpriteShape shape, float corner, Color top = Color::white(),
                              Color bottom = Color::white()) {
  auto sprite = std::make_shared<Sprite>();
  sprite->shape = shape;
  sprite->cornerRadius = corner;
  sprite->top = top;
  sprite->bottom = bottom;
  return sprite;
}

struct Sprites {
  SpriteRef block = Shape(SpriteShape::RoundedBox, 0.24f, Color::white(), Color::FromBytes(201, 201, 214));
  SpriteRef halo = Shape(SpriteShape::RoundedBox, 0.3f);
  SpriteRef box = Shape(SpriteShape::Box, 0);
  SpriteRef circle = Shape(SpriteShape::Circle, 0);
  SpriteRef glow = Shape(SpriteShape::Glow, 0);
  SpriteRef ring = Shape(SpriteShape::Ring, 0);
  SpriteRef panel = Shape(SpriteShape::RoundedBox, 0.5f, Color::FromBytes(44, 53, 99), Color::FromBytes(35, 42, 82));
};

DrawItem WorldShape(const Sprite* sprite, float x, float y, float w, float h, Color color, float angle = 0) {
  DrawItem item;
  item.kind = DrawKind::Shape;
  item.space = DrawSpace::World;
  item.sprite = sprite;
  const float c = std::cos(angle), s = std::sin(angle);
  item.transform.a = w * c;
  item.transform.b = w * s;
  item.transform.c = -h * s;
  item.transform.d = h * c;
  item.transform.tx = x;
  item.transform.ty = y;
  item.color = color;
  return item;
}

/// A play field as the game draws it, in world units (half-height 5).
DrawList Scene(const Sprites& sprites) {
  SceneRandom random;
  DrawList list;
  list.Add(WorldShape(sprites.box.get(), 0.03f, 0, 5.7f, 10.1f, Color::FromBytes(18, 22, 40)));
  list.Add(WorldShape(sprites.glow.get(), 0.4f, -1.3f, 7.5f, 5.2f, Color(0.9f, 0.4f, 0.2f, 0.35f)));
  for (int i = 0; i < 90; ++i) {
    const float x = random.Range(-2.6f, 2.6f), y = random.Range(-2.0f, 4.6f);
    const Color colour(random.Unit(), random.Unit(), random.Unit());
    const float angle = i % 15 == 0 ? 0.785398f : 0;
    Color halo = colour;
    halo.a = 80.0f / 255.0f;
    list.Add(WorldShape(sprites.halo.get(), x, y, 0.638f, 0.638f, halo, angle));
    list.Add(WorldShape(i % 9 == 0 ? sprites.circle.get() : sprites.block.get(), x, y, 0.55f, 0.55f, colour, angle));
    if (i % 9 == 0) list.Add(WorldShape(sprites.glow.get(), x, y, 1.43f, 1.43f, halo));
  }
  for (int i = 0; i < 55; ++i) {
    const float x = random.Range(-2.7f, 2.7f), y = random.Range(-4.8f, 4.8f);
    list.Add(WorldShape(sprites.glow.get(), x, y, 0.34f, 0.34f, Color(0.5f, 0.8f, 1.0f, 0.45f)));
    list.Add(WorldShape(sprites.circle.get(), x, y, 0.154f, 0.154f, Color::white()));
  }
  for (int i = 0; i < 160; ++i) {
    const float size = random.Range(0.02f, 0.12f);
    list.Add(WorldShape(sprites.circle.get(), random.Range(-2.8f, 2.8f), random.Range(-5, 5), size, size,
                        Color(1, random.Unit(), 0.3f, random.Unit())));
  }
  list.Add(WorldShape(sprites.ring.get(), -1.1f, -3.9f, 0.9f, 0.9f, Color(1, 1, 1, 0.8f)));
  list.Add(WorldShape(sprites.ring.get(), 1.3f, -3.7f, 1.2f, 0.7f, Color(0.3f, 1, 0.5f)));
  for (int i = 0; i < 3; ++i) {
    DrawItem beam;
    beam.kind = DrawKind::Line;
    beam.from = {-2.8f, 1.0f + static_cast<float>(i)};
    beam.to = {2.8f, 1.1f + static_cast<float>(i)};
    beam.fromWidth = 0.06f;
    beam.toWidth = 0.02f;
    beam.color = Color(1, 0.3f, 0.3f, 0.9f);
    beam.toColor = Color(1, 1, 0.4f, 0.5f);
    list.Add(beam);
  }
  // The interface, in pixels of the screen: panels, a bar filling up, a dial.
  const FillMethod fills[] = {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360};
  for (int i = 0; i < 6; ++i) {
    DrawItem panel;
    panel.space = DrawSpace::Screen;
    panel.layer = 1;
    panel.sprite = i % 2 ? sprites.panel.get() : sprites.circle.get();
    panel.transform.a = 90.5f + 7 * static_cast<float>(i);
    panel.transform.d = 40.25f + 3 * static_cast<float>(i);
    panel.transform.tx = 60.3f + 80 * static_cast<float>(i);
    panel.transform.ty = 900.7f - 30 * static_cast<float>(i);
    panel.color = Color(1, 1, 1, i % 3 == 0 ? 0.6f : 1.0f);
    panel.fill = fills[i % 3];
    panel.fillAmount = 0.2f + 0.13f * static_cast<float>(i);
    panel.fillOrigin = i % 2;
    list.Add(panel);
  }
  list.Sort();
  return list;
}

/// The scene with labels: numbers on blocks at sub-pixel places, some
/// half-transparent, and left, centred and right-aligned interface text.
DrawList SceneWithText(const Sprites& sprites) {
  static const char* const kNumbers[] = {"7", "42", "318", "1.5K", "12.8M", "999"};
  DrawList list = Scene(sprites);
  SceneRandom random;
  for (int i = 0; i < 60; ++i) {
    DrawItem label;
    label.kind = DrawKind::Text;
    label.layer = 0;
    label.order = 1;
    label.transform.a = 0.55f;
    label.transform.d = 0.55f;
    label.transform.tx = random.Range(-2.6f, 2.6f);
    label.transform.ty = random.Range(-4.6f, 4.6f);
    label.text = kNumbers[i % 6];
    label.fontSize = 0.2f + 0.01f * static_cast<float>(i % 7);
    label.color = Color(1, 1, random.Unit(), i % 4 == 0 ? 0.5f : 1.0f);
    list.Add(label);
  }
  const TextAlign aligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
  for (int i = 0; i < 3; ++i) {
    DrawItem label;
    label.kind = DrawKind::Text;
    label.space = DrawSpace::Screen;
    label.layer = 2;
    label.transform.a = 300.5f;
    label.transform.d = 48;
    label.transform.tx = 270.25f;
    label.transform.ty = 700.6f - 60 * static_cast<float>(i);
    label.text = i == 1 ? "Level 12\nBoss!" : "12.5M coins";
    label.fontSize = 30 + 4 * static_cast<float>(i);
    label.align = aligns[i];
    label.color = Color(0.95f, 0.9f, 0.3f, i == 2 ? 0.7f : 1.0f);
    list.Add(label);
  }
  list.Sort();
  return list;
}

/// FNV-1a over the pixels, row by row.
uint64_t Fingerprint(const PixelCanvas& canvas) {
  uint64_t hash = 14695981039346656037ull;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      uint32_t pixel = canvas.At(x, y);
      for (int byte = 0; byte < 4; ++byte, pixel >>= 8) hash = (hash ^ (pixel & 0xFFu)) * 1099511628211ull;
    }
  return hash;
}

/// A size, a number of drawing threads and the fingerprint of the picture.
struct ReferenceCase {
  int width, height, helperThreads;
  uint64_t fingerprint;
};

/// Draws `list` for every case and compares its fingerprint; a picture that
/// differs is saved as `<shotName>_<width>.png` in the temporary folder to be
/// looked at.
void ExpectFingerprints(const DrawList& list, TextCache* text, const std::vector<ReferenceCase>& cases,
                        const std::string& shotName) {
  for (const ReferenceCase& c : cases) {
    PixelCanvas canvas(c.width, c.height);
    SoftwareRasterizer rasterizer(text, c.helperThreads);
    RenderView view;
    view.orthographicSize = 5;
    view.backgroundColor = Color::FromBytes(10, 20, 30);
    rasterizer.Draw(list, view, canvas);
    const uint64_t fingerprint = Fingerprint(canvas);
    EXPECT_EQ(fingerprint, c.fingerprint) << c.width << "x" << c.height << " on " << c.helperThreads + 1
                                          << " threads";
    if (fingerprint != c.fingerprint) {
      const auto path = std::filesystem::temp_directory_path() / (shotName + "_" + std::to_string(c.width) + ".png");
      SoftwareRenderBackend::SaveCanvasPng(canvas, path.string());
    }
  }
}

TEST(RenderReference, TheFixedSceneDrawsAsItAlwaysHas) {
  const Sprites sprites;
  const std::vector<ReferenceCase> cases = {
      {540, 960, 0, 6038505884126656604ull},
      {540, 960, 3, 6038505884126656604ull},
      {1080, 1920, 0, 1350770061182726633ull},
      {1080, 1920, 5, 1350770061182726633ull},
  };
  ExpectFingerprints(Scene(sprites), nullptr, cases, "cannonfall_reference");
}

TEST(RenderReference, TheFixedSceneWithTextDrawsAsItAlwaysHas) {
  TextCache text;
  if (!text.hasFont()) GTEST_SKIP() << "no font installed";
  const Sprites sprites;
  const std::vector<ReferenceCase> cases = {
      {540, 960, 0, 1498164522225254666ull},
      {540, 960, 3, 1498164522225254666ull},
      {1080, 1920, 0, 3443546388554137772ull},
      {1080, 1920, 5, 3443546388554137772ull},
  };
  ExpectFingerprints(SceneWithText(sprites), &text, cases, "cannonfall_reference_text");
}

}  // namespace

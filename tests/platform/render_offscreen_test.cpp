// The offscreen backend draws a small scene without a display: known pixels
// show the background, the sprites in their sorting order, screen items on
// top, fills, lines and blending; the screenshot has the requested size.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_pass.h"
#include "platform/render/software_render_backend.h"
#include "platform/render/sprite_renderer.h"

namespace {

// Renders small scenes into memory and compares single pixels with the colours expected there. A
// test adds sprites or lines as components and screen items through a pass, runs one world frame,
// which draws everything into the backend's canvas, and then reads pixels counted from the bottom
// left. Comparisons allow a small tolerance per channel. The screen size is shared between tests,
// so 540x960 is put back at the end. The last two tests skip the fixture and deal with saving the
// picture.
const Color kBackground = Color::FromBytes(10, 20, 30);
// Any two of these four colours differ by at least 160 in some channel, far more than the largest
// tolerance used below (8), so one cannot pass for another.
const Color kRed = Color::FromBytes(220, 30, 30);
const Color kBlue = Color::FromBytes(30, 60, 220);
const Color kGreen = Color::FromBytes(30, 200, 60);

// Screen items added by the test, as the UI layer would add its canvases.
class ListPass : public ScreenPass {
 public:
  std::vector<DrawItem> items;
  // The items are kept after submission, so they would be drawn again in every further frame.
  void Submit(DrawList& list) override {
    for (const DrawItem& item : items) list.Add(item);
  }
};

// Takes the bottom-left corner, while the transform holds size and centre: left 50 and width 100
// give tx = 100, covering 50 to 150.
DrawItem ScreenBox(float left, float bottom, float width, float height, Color color, int layer = 0) {
  DrawItem item;
  item.space = DrawSpace::Screen;
  item.layer = layer;
  item.transform.a = width;
  item.transform.d = height;
  item.transform.tx = left + width / 2;
  item.transform.ty = bottom + height / 2;
  item.color = color;
  return item;
}

::testing::AssertionResult Near(Color actual, Color expected, int tolerance = 3) {
  // Compares the three upper bytes of the packed colours and leaves out the lowest, which is alpha
  // in RGBA order. The bytes become int before the subtraction, since an unsigned difference would
  // wrap instead of going negative.
  uint32_t a = actual.ToRgba32(), e = expected.ToRgba32();
  for (int shift : {24, 16, 8}) {
    int da = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((e >> shift) & 0xFF);
    if (da > tolerance || da < -tolerance) {
      char text[64];
      std::snprintf(text, sizeof text, "got %08x, expected %08x", a, e);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

class OffscreenTest : public ::testing::Test {
 protected:
  OffscreenTest() {
    auto owned = std::make_unique<SoftwareRenderBackend>(540, 960);
    // Must come before the move below, after which `owned` is null.
    backend = owned.get();
    system = &world.AddSystem<RenderSystem>(std::move(owned));
    // The pass is registered by address. It is already constructed here, because members are built
    // before the constructor body runs, and tests can fill its items afterwards.
    system->AddScreenPass(&pass);
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->localPosition = {0, 0, -10};
    camera = eye->AddComponent<Camera>();
    camera->backgroundColor = kBackground;
  }
  ~OffscreenTest() override { Screen::Set(540, 960); }

  SpriteRenderer* AddSprite(const char* name, Vector3 position, Color color, int sortingOrder = 0,
                            SpriteShape shape = SpriteShape::Box) {
    GameObject* object = GameObject::Create(name);
    object->transform()->localPosition = position;
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Make(name, shape);
    sprite->color = color;
    sprite->sortingOrder = sortingOrder;
    return sprite;
  }
  // Pixel of the last frame with y counted from the bottom, like the screen.
  Color Pixel(int x, int yFromBottom) const {
    // Canvas rows count from the top, so at height 960 a y of 5 reads row 954.
    return backend->canvas().ColorAt(x, backend->canvas().height() - 1 - yFromBottom);
  }

  World world;
  SoftwareRenderBackend* backend = nullptr;
  RenderSystem* system = nullptr;
  Camera* camera = nullptr;
  ListPass pass;
};

// At 540x960 with half-height 5 a world unit is 96 pixels and the world
// origin is the pixel centre (270, 480).
TEST_F(OffscreenTest, KnownPixelsShowBackgroundSpriteAndScreenItem) {
  AddSprite("block", {1, 2, 0}, kRed);
  pass.items.push_back(ScreenBox(50, 50, 100, 100, kGreen));
  world.Frame();

  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  EXPECT_TRUE(Near(Pixel(5, 5), kBackground));
  EXPECT_TRUE(Near(Pixel(366, 672), kRed));       // the sprite's centre, (1, 2)
  // A sprite of default size is one unit, 96 pixels, so its edge lies 48 from the centre: 44 is
  // inside and 52 outside. Staying 4 pixels off the edge keeps smoothing out of the check.
  EXPECT_TRUE(Near(Pixel(366 + 44, 672), kRed));  // inside its right edge
  EXPECT_TRUE(Near(Pixel(366 + 52, 672), kBackground));
  EXPECT_TRUE(Near(Pixel(100, 100), kGreen));
  EXPECT_TRUE(Near(Pixel(160, 100), kBackground));
}

TEST_F(OffscreenTest, CameraPositionMovesTheWorldNotTheScreenItems) {
  AddSprite("block", {1, 2, 0}, kRed);
  pass.items.push_back(ScreenBox(50, 50, 100, 100, kGreen));
  camera->transform()->localPosition = {1, 2, -10};
  world.Frame();
  // The camera now looks at (1, 2), so the block moves to the screen centre. Its former centre is
  // 96 pixels away, well beyond its half width of 48.
  EXPECT_TRUE(Near(Pixel(270, 480), kRed));
  EXPECT_TRUE(Near(Pixel(366, 672), kBackground));
  EXPECT_TRUE(Near(Pixel(100, 100), kGreen));
}

TEST_F(OffscreenTest, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
  // Added first on purpose: by creation order alone, the red sprite would end up on top.
  AddSprite("top", {0, 0, 0}, kBlue, 5);
  AddSprite("under", {0, 0, 0}, kRed, 1);
  world.Frame();
  EXPECT_TRUE(Near(Pixel(270, 480), kBlue));
}

TEST_F(OffscreenTest, ScreenItemsCoverTheWorldWhateverTheirLayer) {
  AddSprite("block", {0, 0, 0}, kRed, 100);
  // The layers are set against the expected result, -100 here and 100 for the sprite, so only the
  // split between world and screen can put green on top.
  pass.items.push_back(ScreenBox(260, 470, 20, 20, kGreen, -100));
  world.Frame();
  EXPECT_TRUE(Near(Pixel(270, 480), kGreen));
}

TEST_F(OffscreenTest, CircleLeavesTheCornersOfItsSquare) {
  SpriteRenderer* ball = AddSprite("ball", {0, 0, 0}, kRed, 0, SpriteShape::Circle);
  ball->size = {2, 2};  // 192 pixels across
  world.Frame();
  EXPECT_TRUE(Near(Pixel(270, 480), kRed));
  // The radius is 96 pixels, so 90 to the right is still inside. The diagonal point 90 right and
  // 90 up is about 127 from the centre, outside the circle but within the square.
  EXPECT_TRUE(Near(Pixel(270 + 90, 480), kRed));
  EXPECT_TRUE(Near(Pixel(270 + 90, 480 + 90), kBackground));  // in the square, out of the circle
}

TEST_F(OffscreenTest, HalfTransparentSpriteBlendsWithTheBackground) {
  camera->backgroundColor = Color::black();
  AddSprite("veil", {0, 0, 0}, Color(1, 1, 1, 0.5f));
  world.Frame();
  // Half of white over black is 127.5 per channel, so the tolerance of 2 accepts rounding either
  // way.
  EXPECT_TRUE(Near(Pixel(270, 480), Color::FromBytes(128, 128, 128), 2));
}

TEST_F(OffscreenTest, HorizontalFillShowsOnlyItsShare) {
  DrawItem bar = ScreenBox(100, 100, 200, 20, kGreen);
  bar.fill = FillMethod::Horizontal;
  bar.fillAmount = 0.25f;  // 50 of 200 pixels, from the left
  pass.items.push_back(bar);
  DrawItem fromRight = ScreenBox(100, 200, 200, 20, kBlue);
  fromRight.fill = FillMethod::Horizontal;
  fromRight.fillAmount = 0.25f;
  // Origin 1 anchors the fill at the right end, so a quarter of the 200 pixels covers 250 to 300:
  // 280 is filled and 240 is not.
  fromRight.fillOrigin = 1;
  pass.items.push_back(fromRight);
  world.Frame();
  EXPECT_TRUE(Near(Pixel(120, 110), kGreen));
  EXPECT_TRUE(Near(Pixel(160, 110), kBackground));
  EXPECT_TRUE(Near(Pixel(280, 210), kBlue));
  EXPECT_TRUE(Near(Pixel(240, 210), kBackground));
}

TEST_F(OffscreenTest, RadialFillRunsClockwiseFromTheTop) {
  DrawItem dial = ScreenBox(170, 380, 200, 200, kGreen);  // centre (270, 480)
  dial.fill = FillMethod::Radial360;
  dial.fillAmount = 0.25f;
  pass.items.push_back(dial);
  world.Frame();
  // A quarter turn covers 0 to 90 degrees from the top, and this point is at 45. The two empty
  // points are at 315 and 135 degrees, which rules out a counterclockwise fill and one starting at
  // the right.
  EXPECT_TRUE(Near(Pixel(270 + 50, 480 + 50), kGreen));       // upper right quarter
  EXPECT_TRUE(Near(Pixel(270 - 50, 480 + 50), kBackground));  // upper left
  EXPECT_TRUE(Near(Pixel(270 + 50, 480 - 50), kBackground));  // lower right
}

TEST_F(OffscreenTest, LineBlendsFromStartToEndColour) {
  GameObject* beam = GameObject::Create("beam");
  auto* line = beam->AddComponent<LineRenderer>();
  line->startColor = kRed;
  line->endColor = kBlue;
  line->startWidth = line->endWidth = 0.2f;  // about 19 pixels
  line->SetPosition(0, {-2, 0, 0});
  line->SetPosition(1, {2, 0, 0});
  world.Frame();
  // The ends lie 2 units or 192 pixels from the centre, so 190 is just inside, where the colour is
  // almost purely that of the end. At 200 there must be nothing, so the line may not extend far
  // past its end points.
  EXPECT_TRUE(Near(Pixel(270 - 190, 480), kRed, 8));
  EXPECT_TRUE(Near(Pixel(270 + 190, 480), kBlue, 8));
  EXPECT_TRUE(Near(Pixel(270, 480), Color::Lerp(kRed, kBlue, 0.5f), 4));
  // Half the width is about 9.6 pixels, so 15 above the axis is clear of the line.
  EXPECT_TRUE(Near(Pixel(270, 480 + 15), kBackground));
  EXPECT_TRUE(Near(Pixel(270 + 200, 480), kBackground));
}

TEST(OffscreenScreenshotTest, PngHasTheRequestedSize) {
  World world;
  auto& system = world.AddSystem<RenderSystem>(std::make_unique<SoftwareRenderBackend>(180, 320));
  // This camera has no tag and is used as the only one present.
  GameObject::Create("cam")->AddComponent<Camera>();
  auto* sprite = GameObject::Create("block")->AddComponent<SpriteRenderer>();
  sprite->sprite = Sprite::Make("rounded", SpriteShape::RoundedBox);
  world.Frame();

  auto path = std::filesystem::temp_directory_path() / "cannonfall_render_test_shot.png";
  // A file left by an earlier run must not be mistaken for the one saved here.
  std::filesystem::remove(path);
  ASSERT_TRUE(system.backend().SavePng(path.string()));
  std::ifstream file(path, std::ios::binary);
  // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
  // type, then 4 each for width and height.
  unsigned char header[24] = {};
  file.read(reinterpret_cast<char*>(header), sizeof header);
  // Stops here on a short read, as the unread bytes would stay zero and make the later checks
  // misleading.
  ASSERT_EQ(file.gcount(), 24);
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(header[2], 'N');
  EXPECT_EQ(header[3], 'G');
  auto be32 = [&](int at) {
    // PNG stores numbers with the highest byte first, so 320 arrives as 0, 0, 1, 64, that is 256 +
    // 64.
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  EXPECT_EQ(be32(16), 180);  // IHDR width
  EXPECT_EQ(be32(20), 320);  // IHDR height
  std::filesystem::remove(path);
  Screen::Set(540, 960);
}

TEST(OffscreenScreenshotTest, UnwritablePathFailsWithAWarning) {
  SoftwareRenderBackend backend(16, 16);
  // The directory must not exist for this to hold. A failed save is reported through the return
  // value.
  EXPECT_FALSE(backend.SavePng("/nonexistent-dir/shot.png"));
  Screen::Set(540, 960);
}

}  // namespace

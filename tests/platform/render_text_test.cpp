// Text labels: rasterised once per distinct (text, size), reused while the
// labels stay the same, evicted least recently used, and drawn where the
// label stands.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/software_render_backend.h"
#include "platform/render/text_mesh.h"

namespace {

// Builds a small world with a black-backed camera and an offscreen software backend, adds text
// labels to it, and checks what its frames rasterise and draw. The world owns the backend through
// its RenderSystem, and the tests look into it through a raw pointer to read the canvas and the
// text cache's counters. Each test adds labels, runs frames, then compares counters or counts lit
// pixels. The cache tests after them need no world and call Get directly, with small capacities so
// that eviction happens within a few calls.
class TextTest : public ::testing::Test {
 protected:
  TextTest() {
    auto owned = std::make_unique<SoftwareRenderBackend>(540, 960);
    // The pointer is taken before the move; afterwards the system owns the backend, so it is valid
    // only as long as world lives.
    backend = owned.get();
    world.AddSystem<RenderSystem>(std::move(owned));
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->backgroundColor = Color::black();
  }
  // The screen size is static state that outlives the fixture, so it is put back for the next
  // test.
  ~TextTest() override { Screen::Set(540, 960); }

  void SetUp() override {
    if (!backend->textCache()->hasFont()) GTEST_SKIP() << "no font installed";
  }

  TextMesh* AddLabel(const char* text, Vector3 position, int fontSize = 10) {
    GameObject* object = GameObject::Create(text);
    object->transform()->localPosition = position;
    auto* label = object->AddComponent<TextMesh>();
    label->text = text;
    label->characterSize = 0.5f;
    label->fontSize = fontSize;  // glyphs 0.5 units, 48 pixels tall
    return label;
  }

  // Pixels brighter than the background inside a box (y from the top).
  int LitPixels(int x0, int y0, int x1, int y1) const {
    // The far edges are excluded, so boxes that share an edge count no pixel twice. The mask drops
    // alpha, because opaque black is 0xFF000000 and would otherwise count as lit.
    int lit = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if ((backend->canvas().At(x, y) & 0x00FFFFFF) != 0) ++lit;
    return lit;
  }

  World world;
  SoftwareRenderBackend* backend = nullptr;
};

TEST_F(TextTest, UnchangedLabelsRasteriseNothingOnLaterFrames) {
  AddLabel("1.23K", {0, 2, 0});
  AddLabel("45", {0, 0, 0});
  AddLabel("45", {1, 0, 0});  // same text and size: shares the entry
  TextMesh* big = AddLabel("45", {-1, -2, 0}, 20);

  world.Frame();
  TextCache& cache = *backend->textCache();
  // Four labels make three entries: "1.23K" and "45" at one size, and "45" at the doubled font
  // size.
  EXPECT_EQ(cache.rasterizedCount(), 3u);
  EXPECT_EQ(cache.size(), 3u);

  world.RunFrames(3);
  EXPECT_EQ(cache.rasterizedCount(), 3u);

  big->text = "46";
  world.Frame();
  EXPECT_EQ(cache.rasterizedCount(), 4u);
  // The second frame shows that the changed text was cached and not merely drawn once.
  world.Frame();
  EXPECT_EQ(cache.rasterizedCount(), 4u);
}

TEST_F(TextTest, LabelIsDrawnCentredOnItsObject) {
  TextMesh* label = AddLabel("88", {1, 2, 0});
  label->color = Color::white();
  world.Frame();
  // (1, 2) is pixel (366, 288) from the top; the label is about 48 px tall.
  EXPECT_GT(LitPixels(336, 258, 396, 318), 200);
  // Two boxes of 40 columns meet at x = 366, the label's centre. Two equal digits should light
  // both about equally; a fifth of the total is allowed for the glyph's own asymmetry.
  int leftOfCentre = LitPixels(326, 258, 366, 318);
  int rightOfCentre = LitPixels(366, 258, 406, 318);
  EXPECT_NEAR(leftOfCentre, rightOfCentre, (leftOfCentre + rightOfCentre) / 5);
  EXPECT_EQ(LitPixels(0, 0, 540, 240), 0);
  EXPECT_EQ(LitPixels(0, 340, 540, 960), 0);
}

TEST_F(TextTest, InvisibleLabelsAreNotRasterised) {
  TextMesh* clear = AddLabel("7", {0, 0, 0});
  clear->color = Color(1, 1, 1, 0);
  TextMesh* hidden = AddLabel("8", {0, 0, 0});
  hidden->gameObject()->SetActive(false);
  AddLabel("", {0, 0, 0});
  world.Frame();
  EXPECT_EQ(backend->textCache()->rasterizedCount(), 0u);
  // Made visible, both are drawn.
  clear->color = Color::white();
  hidden->gameObject()->SetActive(true);
  // The empty label is still there, so a count of two also shows that it is skipped again.
  world.Frame();
  EXPECT_EQ(backend->textCache()->rasterizedCount(), 2u);
}

TEST(TextCacheTest, EvictsTheLeastRecentlyUsedEntry) {
  TextCache cache(2);
  if (!cache.hasFont()) GTEST_SKIP() << "no font installed";
  ASSERT_NE(cache.Get("a", 20).coverage, nullptr);
  cache.Get("b", 20);
  cache.Get("a", 20);  // a is now the most recent
  cache.Get("c", 20);  // evicts b
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.rasterizedCount(), 3u);
  cache.Get("a", 20);
  cache.Get("c", 20);
  EXPECT_EQ(cache.rasterizedCount(), 3u);
  // The earlier hits on a and c left the count at 3, so the step to 4 proves that b was the one
  // evicted.
  cache.Get("b", 20);
  EXPECT_EQ(cache.rasterizedCount(), 4u);
}

TEST(TextCacheTest, SizesAreSeparateEntriesAndMasksGrowWithSize) {
  TextCache cache(8);
  if (!cache.hasFont()) GTEST_SKIP() << "no font installed";
  TextMask small = cache.Get("10", 12);
  int smallHeight = small.height;
  TextMask large = cache.Get("10", 48);
  EXPECT_EQ(cache.rasterizedCount(), 2u);
  // The size ratio is 48 / 12 = 4; asking only for more than 3 leaves room for rounding to whole
  // pixels.
  EXPECT_GT(large.height, 3 * smallHeight);
  EXPECT_GT(large.width, 3 * small.width);
  EXPECT_EQ(cache.Get("", 12).coverage, nullptr);
}

TEST(TextCacheTest, ReusedEntriesAndMixedSizesGiveTheMasksOfAFreshCache) {
  // Copies the mask's bytes, since the two masks lie in different caches and their pointers would
  // never be equal.
  auto bytes = [](const TextMask& m) {
    return std::vector<uint8_t>(m.coverage, m.coverage + static_cast<size_t>(m.width) * m.height);
  };
  TextCache busy(2);
  if (!busy.hasFont()) GTEST_SKIP() << "no font installed";
  // Sizes alternate and entries are evicted and reused on the way.
  for (const char* text : {"999", "1.5K", "7"})
    for (int size : {14, 30}) busy.Get(text, size);
  // 30 and 14 were used by the busy cache before, 22 was not, so both a return to an old size and
  // a new one are compared.
  for (int size : {30, 14, 22}) {
    TextCache fresh(2);
    TextMask expected = fresh.Get("42", size);
    TextMask got = busy.Get("42", size);
    ASSERT_EQ(got.width, expected.width) << size;
    ASSERT_EQ(got.height, expected.height) << size;
    EXPECT_EQ(bytes(got), bytes(expected)) << size;
  }
}

TEST(TextCacheTest, FontconfigFindsTheGameFont) {
  std::string path = TextCache::FindFont("DejaVu Sans:bold");
  // Only an empty path skips; a machine where fontconfig substitutes another font fails the check
  // below.
  if (path.empty()) GTEST_SKIP() << "fontconfig knows no fonts";
  EXPECT_NE(path.find("DejaVuSans-Bold"), std::string::npos) << path;
}

}  // namespace

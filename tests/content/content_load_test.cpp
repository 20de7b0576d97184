// The shipped content: every data file loads and passes its checks, and
// holds what the game needs of it (kinds that look different, every quest
// type and reward, six boss grids with the block counts drawn in them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "economy/level.h"
#include "content/content_library.h"

namespace {

class ShippedContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { content = new GameContent(GameContent::Load(GameContent::DefaultAssetsDir())); }
  static void TearDownTestSuite() {
    delete content;
    content = nullptr;
  }
  static GameContent* content;
};
GameContent* ShippedContent::content = nullptr;

TEST_F(ShippedContent, PaletteGivesEveryColourAFadePartner) {
  ASSERT_FALSE(content->palette.colors.empty());
  EXPECT_GE(content->palette.fadeColors.size(), content->palette.colors.size());
  // Every block colour is saturated: one channel well above another.
  for (const Color& c : content->palette.colors) {
    float hi = std::max({c.r, c.g, c.b});
    float lo = std::min({c.r, c.g, c.b});
    EXPECT_GT(hi - lo, 0.4f);
  }
}

TEST_F(ShippedContent, CommonBlockAndAtLeastThreeRarerKindsThatLookDifferent) {
  ASSERT_GE(content->blocks.size(), 4u);
  EXPECT_EQ(content->blocks.front().name, "common");
  // No two kinds share shape, turn, collider and colouring rule.
  std::set<std::string> looks;
  for (const BlockKind& k : content->blocks) {
    std::string look = std::to_string(static_cast<int>(k.body.shape)) + "/" + std::to_string(k.rotation) + "/" +
                       std::to_string(static_cast<int>(k.collider)) + "/" + std::to_string(k.coloring) + "/" +
                       std::to_string(k.second.above);
    EXPECT_TRUE(looks.insert(look).second) << k.name << " looks like an earlier kind";
    // Fewer digits get larger glyphs.
    EXPECT_GE(k.font1, k.font2) << k.name;
    EXPECT_GE(k.font2, k.font3) << k.name;
  }
}

TEST_F(ShippedContent, QuestsCoverEveryTypeAndEveryRewardKind) {
  ASSERT_GE(content->quests.size(), 12u);
  std::set<int> types;
  std::set<int> rewards;
  std::set<int> ids;
  for (const QuestRow& q : content->quests) {
    types.insert(q.type);
    rewards.insert(static_cast<int>(q.reward));
    EXPECT_TRUE(ids.insert(q.id).second) << "quest id " << q.id;
  }
  EXPECT_EQ(types.size(), 9u);
  EXPECT_EQ(*types.rbegin(), static_cast<int>(Level::Type::fireRateLevel));
  EXPECT_EQ(rewards.size(), 3u);
  // The names in the file are the type names the log uses.
  for (int t = 0; t < 9; ++t) EXPECT_STREQ(QuestRow::kTypeNames[t], Level::TypeName(static_cast<Level::Type>(t)));
}

TEST_F(ShippedContent, BackgroundsAreTwoOrMoreDifferentlyNamedPictures) {
  ASSERT_GE(content->backgrounds.size(), 2u);
  std::set<std::string> names;
  for (const BackgroundLook& b : content->backgrounds) names.insert(b.name);
  EXPECT_EQ(names.size(), content->backgrounds.size());
}

TEST_F(ShippedContent, ThreeWaveClearDisplaysAndEveryCaption) {
  for (const GameTexts::WaveClear& w : content->texts.perfectWave) EXPECT_FALSE(w.title.empty());
  EXPECT_EQ(content->texts.penalty, "-5");
  for (const std::string& caption : content->texts.upgrades) EXPECT_FALSE(caption.empty());
}

struct BossCount {
  const char* name;
  size_t blocks;
  int modified;
};

TEST_F(ShippedContent, BossGridsParseToTheBlocksDrawnInThem) {
  // Counted by hand from the grids in assets/bosses/ (files in name order).
  const BossCount expected[] = {
      {"Crown", 32, 10}, {"Fortress", 38, 28}, {"Gem", 32, 18}, {"Heart", 32, 2}, {"Invader", 32, 2}, {"Skull", 44, 8},
  };
  ASSERT_EQ(content->bosses.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const BossLayout& layout = content->bosses[i];
    EXPECT_EQ(layout.name, expected[i].name);
    EXPECT_EQ(layout.cells.size(), expected[i].blocks) << layout.name;
    EXPECT_EQ(layout.ModifiedCount(), expected[i].modified) << layout.name;
    EXPECT_LE(layout.columns, BossLayout::kMaxColumns);
    // Every cell lies inside the visible width (half of 5.625) with its half size.
    for (const BossLayout::Cell& cell : layout.cells) {
      Vector3 p = layout.CellPosition(cell);
      EXPECT_LE(std::abs(p.x) + 0.55f * 0.5f, 2.8125f) << layout.name;
    }
  }
}

TEST(BossLayoutGrid, CellsSitAtTheWavePitchAroundTheRoot) {
  BossLayout layout = BossLayout::Parse(
      "name = Pair\n[legend]\nB = common\nH = common x4\n[grid]\nB.H\n...\nH.B\n", "bosses/pair.txt");
  ASSERT_EQ(layout.cells.size(), 4u);
  EXPECT_EQ(layout.columns, 3);
  EXPECT_EQ(layout.rows, 3);
  // Reading order: top row left to right first.
  EXPECT_EQ(layout.cells[1].multiplier, 4);
  Vector3 topLeft = layout.CellPosition(layout.cells[0]);
  Vector3 bottomRight = layout.CellPosition(layout.cells[3]);
  EXPECT_FLOAT_EQ(topLeft.x, -0.67f);
  EXPECT_FLOAT_EQ(topLeft.y, 0.67f);
  EXPECT_FLOAT_EQ(bottomRight.x, 0.67f);
  EXPECT_FLOAT_EQ(bottomRight.y, -0.67f);
  EXPECT_EQ(layout.ModifiedCount(), 2);
}

}  // namespace

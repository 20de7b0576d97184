// The upgrade cards say what the next level gives, and a purchase is felt:
// the card pops and a chime plays.
#include <gtest/gtest.h>

#include <string>

#include "content/upgrade_pop.h"
#include "economy/statistics.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

// Runs the upgrade rows on the built main scene. A row number indexes Statistics::kUpgrades, whose
// entries hold pointers to members, so the tests reach each row's labels through the live
// Statistics instance.
class UpgradeCards : public MainSceneFixture {
 protected:
  static std::string NextCaption(int row) {
    const Statistics::Upgrade& upgrade = Statistics::kUpgrades[static_cast<size_t>(row)];
    // valueLabel is a pointer to a member, so it has to be bound to the current instance. The
    // "Next" caption hangs below that label as a child.
    Text* value = (Statistics::_instance.get()->*upgrade.valueLabel).get();
    return value->transform()->Find("Next")->gameObject()->GetComponent<Text>()->text;
  }
};

TEST_F(UpgradeCards, EachCardShowsTheValueNowAndAfterTheNextLevel) {
  SkipSplashAndHoldTheGame();
  Statistics* stats = Statistics::_instance.get();
  struct Case {
    int row;
    const char* now;
    const char* next;
  };
  // A fresh game: every row at level 0.
  const Case cases[] = {{0, "10", "10 -> 11"},           {1, "1", "1 -> 2"},  {2, "1", "1 -> 2"},
                        {3, "6.5 m/s", "6.5 -> 6.7 m/s"}, {4, "0%", "0% -> 5%"}, {5, "2 /sec", "2 -> 2.5 /sec"}};
  for (const Case& c : cases) {
    const Statistics::Upgrade& upgrade = Statistics::kUpgrades[static_cast<size_t>(c.row)];
    EXPECT_EQ((stats->*upgrade.valueLabel)->text, c.now) << upgrade.name;
    EXPECT_EQ(NextCaption(c.row), c.next) << upgrade.name;
  }
  // Showing the next value leaves the stat at the current level's.
  EXPECT_EQ(stats->maxBallNum, 10);
  EXPECT_FLOAT_EQ(stats->ballSpeed, 6.5f);
  // At its cap a row says nothing of a next level; "MAX" stands on its price or its level.
  struct Capped {
    int row;
    int32_t Statistics::*level;
    int32_t cap;
    // The function that redraws the row. The tests write the level field directly, so the captions
    // follow only once this has been called.
    void (Statistics::*show)();
  };
  const Capped capped[] = {{0, &Statistics::maxBallNumLevel, Statistics::kMaxBallNumCap, &Statistics::SetMaxBallNum},
                           {3, &Statistics::ballSpeedLevel, Statistics::kBallSpeedCap, &Statistics::SetBallSpeed},
                           {4, &Statistics::offlineLevel, Statistics::kOfflineCap, &Statistics::SetOfflineIncome},
                           {5, &Statistics::fireRateLevel, Statistics::kFireRateCap, &Statistics::SetFireRate}};
  for (const Capped& c : capped) {
    const Statistics::Upgrade& upgrade = Statistics::kUpgrades[static_cast<size_t>(c.row)];
    // One below the cap there is still a level to buy, so the caption must not be empty. The next
    // step sets the cap itself and expects it empty, which pins the boundary from both sides.
    stats->*c.level = c.cap - 1;
    (stats->*c.show)();
    EXPECT_NE(NextCaption(c.row), "") << upgrade.name << " one level short of its cap";
    stats->*c.level = c.cap;
    (stats->*c.show)();
    EXPECT_EQ(NextCaption(c.row), "") << upgrade.name;
    const Text* level = (stats->*upgrade.valueLabel)->transform()->Find("Level")->gameObject()->GetComponent<Text>();
    EXPECT_TRUE((stats->*upgrade.priceLabel)->text == "MAX" || level->text == "MAX") << upgrade.name;
  }
}

// Needs no scene, as NextValueCaption works on its arguments alone. A unit set off by a space is
// written once, at the end: "6.5 m/s" and "6.7 m/s" give "6.5 -> 6.7 m/s". A suffix joined to the
// number, such as % or K, stays on both values.
TEST(UpgradeCardCaption, SaysTheValueNowAndAfterTheNextLevelWithTheUnitOnce) {
  struct Case {
    const char* now;
    const char* next;
    const char* caption;
  };
  const Case cases[] = {{"11", "12", "11 -> 12"},
                        {"6.5 m/s", "6.7 m/s", "6.5 -> 6.7 m/s"},
                        {"11.5 /sec", "12 /sec", "11.5 -> 12 /sec"},
                        {"70%", "75%", "70% -> 75%"},
                        {"9.99K", "10.2K", "9.99K -> 10.2K"}};
  for (const Case& c : cases) EXPECT_EQ(Statistics::NextValueCaption(c.now, c.next, false), c.caption) << c.now;
  EXPECT_EQ(Statistics::NextValueCaption("12", "13", true), "") << "at the cap";
}

TEST_F(UpgradeCards, APurchasePopsItsCardAndChimes) {
  SkipSplashAndHoldTheGame();
  Statistics* stats = Statistics::_instance.get();
  // Gives the purchase below enough money to go through.
  stats->AddMoney(Amount(100000));
  std::vector<UpgradePop*> pops = FindObjectsOfType<UpgradePop>();
  ASSERT_EQ(pops.size(), 1u);
  UpgradePop* pop = pops[0];
  // There is one card for each upgrade row, and card 0 is the one that UpgradeMaxBallNum pops.
  ASSERT_EQ(pop->cards.size(), Statistics::kUpgrades.size());
  // Chimes are compared with this starting count, so any played earlier don't matter.
  const int before = Played("purchase");
  stats->UpgradeMaxBallNum();
  world->RunFrames(2);
  EXPECT_EQ(pop->popping(), pop->cards[0].get());
  EXPECT_GT(pop->cards[0]->localScale.x, 1.0f);
  EXPECT_EQ(Played("purchase"), before + 1);
  // The purchase raised the value from 10 to 11, so the caption now starts at 11.
  EXPECT_EQ(NextCaption(0), "11 -> 12") << "the card moved on with its level";
  // Counts 60 frames to a second and adds two, because the cast drops any fraction; a pop of 0.25
  // seconds would run 15 + 2 = 17 frames.
  world->RunFrames(static_cast<int>(UpgradePop::kPopSeconds * 60) + 2);
  EXPECT_EQ(pop->popping(), nullptr);
  EXPECT_EQ(pop->cards[0]->localScale.x, 1.0f);

  // No money, no purchase: nothing pops.
  stats->AddMoney(-stats->money);
  // The balance was just brought to zero, so this purchase is refused.
  stats->UpgradeBallDamage();
  world->RunFrames(2);
  EXPECT_EQ(pop->popping(), nullptr);
  // Still the one chime of the first purchase.
  EXPECT_EQ(Played("purchase"), before + 1);
}

}  // namespace
}  // namespace scene_test

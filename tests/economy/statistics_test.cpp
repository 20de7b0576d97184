// Money and the six upgrades: what the panel shows at each level, buying with
// and without enough money, the caps, affordability colours, the ten-second
// money save across a restart, and a stored money text that cannot be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "economy_fixture.h"

namespace economy_test {
namespace {

// Runs the economy scene of the fixture against stored preferences and checks three things side by
// side: the fields of Statistics, the texts and colours of the panel rows, and what PlayerPrefs
// holds. Stored values are read in the first frame after BuildScene or Restart, so a test may
// store them before or after building, but not after that frame. From then on game time drives the
// half-second colour check and the ten-second save. kAccess lets loops treat the upgrades alike by
// row index.
const Color kGrey(0.5f, 0.5f, 0.5f, 1);
const Color kGold(240 / 255.0f, 207 / 255.0f, 34 / 255.0f, 1);

/// The preference key, price field and buy operation of each row.
struct RowAccess {
  const char* key;
  // A pointer to member names the field and not one object, so the table stays valid when Restart
  // replaces the scene; Price applies it to the current stats.
  Amount Statistics::*price;
  void (*upgrade)(Statistics*);
  int32_t cap;  // -1 for none
};
// Indexed by RowIndex, as rows is, so the entries must keep the order of that enum. A swapped pair
// would compare one upgrade's price with another's label.
const RowAccess kAccess[kRowCount] = {
    {"MAXBALLNUM", &Statistics::priceBallNum, [](Statistics* s) { s->UpgradeMaxBallNum(); }, 45},
    {"BALLDAMAGE", &Statistics::priceBallDamage, [](Statistics* s) { s->UpgradeBallDamage(); }, -1},
    {"TAPDAMAGE", &Statistics::priceTapDamage, [](Statistics* s) { s->UpgradeTapDamage(); }, -1},
    {"BALLSPEED", &Statistics::priceBallSpeed, [](Statistics* s) { s->UpgradeBallSpeed(); }, 15},
    {"OFFLINE", &Statistics::priceOfflineEarning, [](Statistics* s) { s->UpgradeOfflineIncome(); }, 15},
    {"FIRERATE", &Statistics::priceFireRate, [](Statistics* s) { s->UpgradeFireRate(); }, 21},
};

class StatisticsTest : public EconomyFixture {
 protected:
  /// Builds the scene with the given stored upgrade level of one row and runs start-up.
  void StartWithLevel(RowIndex row, int32_t level) {
    // The level has to be stored before the frame below, in which start-up reads it; stored later,
    // the row would still show level zero.
    PlayerPrefs::SetInt(kAccess[row].key, level);
    BuildScene();
    world->Frame();
  }
  // Reads the field afresh on each call. A purchase raises it, so a test that needs the old price
  // has to copy it first.
  Amount Price(RowIndex row) const { return stats->*kAccess[row].price; }
};

TEST_F(StatisticsTest, FreshInstallShowsTheLevelZeroPanel) {
  BuildScene();
  world->Frame();
  EXPECT_EQ(stats->money, Amount(0));
  EXPECT_EQ(stats->moneyText->text, "0");
  EXPECT_EQ(stats->moneySuffixText->text, "0");
  EXPECT_EQ(stats->maxBallNum, 10);
  EXPECT_EQ(stats->ballDamage, Amount(1));
  EXPECT_EQ(stats->tapDamage, Amount(1));
  EXPECT_FLOAT_EQ(stats->ballSpeed, 6.5f);
  EXPECT_EQ(stats->offlinePercent, 0);
  EXPECT_FLOAT_EQ(stats->fireRate, 2);
  // Both arrays are in RowIndex order, since the loop uses one index for the expected texts and
  // the rows.
  const char* prices[kRowCount] = {"30", "150", "50", "500", "750", "50"};
  const char* values[kRowCount] = {"10", "1", "1", "6.5 m/s", "0%", "2 /sec"};
  for (int i = 0; i < kRowCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].price->text, prices[i]);
    EXPECT_EQ(rows[i].value->text, values[i]);
    EXPECT_EQ(rows[i].caption->text, "0 lv");
  }
}

// One row at one stored level. The exact price and its label are kept apart because the label is
// cut to three digits and not rounded: 18750 shows as 18.7K and 1597200 as 1.59M.
struct TableCase {
  RowIndex row;
  int32_t level;
  const char* price;       // exact, text form
  const char* priceLabel;  // short display, or "MAX" at the cap
  const char* valueLabel;
  // Normally the level. The offline row at its cap has MAX here and keeps its price label 12.5B;
  // the other capped rows have MAX as the price label and keep the level here.
  const char* caption;
};

// GoogleTest prints a parameter through this operator, found because it shares the namespace of
// TableCase. Without it a failing case would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const TableCase& c) {
  return out << "row " << c.row << " level " << c.level;
}

// Takes only the parameter interface as second base, because StatisticsTest already brings the
// GoogleTest base class that TestWithParam would add again.
class UpgradeTableTest : public StatisticsTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(UpgradeTableTest, PriceValueAndCaptionFollowTheLevel) {
  const TableCase& c = GetParam();
  StartWithLevel(c.row, c.level);
  EXPECT_EQ(Price(c.row).ToString(), c.price);
  EXPECT_EQ(rows[c.row].price->text, c.priceLabel);
  EXPECT_EQ(rows[c.row].value->text, c.valueLabel);
  EXPECT_EQ(rows[c.row].caption->text, c.caption);
}

// With m = level + 1, the prices are the base times m cubed for ball count and ball damage, m to
// the fourth for ball speed and fire rate, and m to the sixth for offline: ball count at level 4
// is 30 x 125 = 3750. Tap is 50 x (1.5 m² - m + 0.5) up to level 10 and uses 2.5 m² from level 11.
// The pairs 14/15, 29/30 and 10/11 sit on both sides of a step, so keep them together.
INSTANTIATE_TEST_SUITE_P(
    DefaultBasePrices, UpgradeTableTest,
    ::testing::Values(
        TableCase{kBallCount, 0, "30", "30", "10", "0 lv"}, TableCase{kBallCount, 1, "240", "240", "11", "1 lv"},
        TableCase{kBallCount, 4, "3750", "3.75K", "14", "4 lv"},
        TableCase{kBallCount, 15, "122880", "122K", "25", "15 lv"},
        TableCase{kBallCount, 21, "319440", "319K", "31", "21 lv"},
        TableCase{kBallCount, 45, "2920080", "MAX", "55", "45 lv"},
        TableCase{kBallDamage, 0, "150", "150", "1", "0 lv"},
        TableCase{kBallDamage, 1, "1200", "1.20K", "2", "1 lv"},
        TableCase{kBallDamage, 4, "18750", "18.7K", "7", "4 lv"},
        TableCase{kBallDamage, 14, "506250", "506K", "24", "14 lv"},
        TableCase{kBallDamage, 15, "614400", "614K", "40", "15 lv"},
        TableCase{kBallDamage, 21, "1597200", "1.59M", "53", "21 lv"},
        TableCase{kBallDamage, 29, "4050000", "4.05M", "68", "29 lv"},
        TableCase{kBallDamage, 30, "4468650", "4.46M", "114", "30 lv"},
        TableCase{kBallDamage, 45, "14600400", "14.6M", "158", "45 lv"},
        TableCase{kTapDamage, 0, "50", "50", "1", "0 lv"}, TableCase{kTapDamage, 1, "225", "225", "2", "1 lv"},
        TableCase{kTapDamage, 4, "1650", "1.65K", "6", "4 lv"},
        TableCase{kTapDamage, 10, "8550", "8.55K", "13", "10 lv"},
        TableCase{kTapDamage, 11, "17425", "17.4K", "14", "11 lv"},
        TableCase{kTapDamage, 15, "31225", "31.2K", "19", "15 lv"},
        TableCase{kTapDamage, 21, "59425", "59.4K", "27", "21 lv"},
        TableCase{kTapDamage, 45, "262225", "262K", "57", "45 lv"},
        TableCase{kBallSpeed, 0, "500", "500", "6.5 m/s", "0 lv"},
        TableCase{kBallSpeed, 1, "8000", "8.00K", "6.7 m/s", "1 lv"},
        TableCase{kBallSpeed, 4, "312500", "312K", "7.3 m/s", "4 lv"},
        TableCase{kBallSpeed, 15, "32768000", "MAX", "9.5 m/s", "15 lv"},
        TableCase{kOffline, 0, "750", "750", "0%", "0 lv"}, TableCase{kOffline, 1, "48000", "48.0K", "5%", "1 lv"},
        TableCase{kOffline, 4, "11718750", "11.7M", "20%", "4 lv"},
        TableCase{kOffline, 15, "12582912000", "12.5B", "75%", "MAX"},
        TableCase{kFireRate, 0, "50", "50", "2 /sec", "0 lv"},
        TableCase{kFireRate, 1, "800", "800", "2.5 /sec", "1 lv"},
        TableCase{kFireRate, 4, "31250", "31.2K", "4 /sec", "4 lv"},
        TableCase{kFireRate, 15, "3276800", "3.27M", "9.5 /sec", "15 lv"},
        TableCase{kFireRate, 21, "11712800", "MAX", "12.5 /sec", "21 lv"}));

TEST_F(StatisticsTest, BuyingNeedsTheWholePriceAndSavesTheLevelAtOnce) {
  BuildScene();
  world->Frame();
  for (int i = 0; i < kRowCount; ++i) {
    SCOPED_TRACE(i);
    const RowIndex row = static_cast<RowIndex>(i);
    // Copied before buying, because the last check of the loop compares it with the raised price.
    const Amount price = Price(row);

    // Subtracting the current balance sets the money to price - 1 whatever was left over; for the
    // first row that is 30 - 1 - 0 = 29.
    stats->AddMoney(price - Amount(1) - stats->money);  // one short
    kAccess[row].upgrade(stats);
    EXPECT_EQ(stats->money, price - Amount(1));
    // The key is still absent, so neither start-up nor the refused purchase wrote a level.
    EXPECT_FALSE(PlayerPrefs::HasKey(kAccess[row].key));
    EXPECT_EQ(rows[row].caption->text, "0 lv");

    stats->AddMoney(Amount(1));  // exactly the price
    kAccess[row].upgrade(stats);
    EXPECT_EQ(stats->money, Amount(0));
    EXPECT_EQ(stats->moneyText->text, "0");
    // No frame has run since the purchase, so the level was written by the upgrade call itself and
    // not by the periodic save. The default -1 tells a missing key from a stored level.
    EXPECT_EQ(PlayerPrefs::GetInt(kAccess[row].key, -1), 1);
    EXPECT_EQ(rows[row].caption->text, "1 lv");
    EXPECT_GT(Price(row), price);
  }
  EXPECT_EQ(stats->maxBallNum, 11);
  EXPECT_EQ(stats->ballDamage, Amount(2));
  EXPECT_EQ(stats->tapDamage, Amount(2));
  EXPECT_FLOAT_EQ(stats->ballSpeed, 6.7f);
  EXPECT_EQ(stats->offlinePercent, 5);
  EXPECT_FLOAT_EQ(stats->fireRate, 2.5f);
}

TEST_F(StatisticsTest, CappedRowsRefuseEvenWithMoneyToSpare) {
  for (const RowIndex row : {kBallCount, kBallSpeed, kOffline, kFireRate}) PlayerPrefs::SetInt(kAccess[row].key, kAccess[row].cap);
  BuildScene();
  world->Frame();
  // Far above the dearest capped price, 12582912000 for offline, so a refusal below can only come
  // from the cap.
  stats->AddMoney(Amount::Parse("1000000000000000"));
  for (const RowIndex row : {kBallCount, kBallSpeed, kOffline, kFireRate}) {
    SCOPED_TRACE(row);
    const Amount before = stats->money;
    kAccess[row].upgrade(stats);
    EXPECT_EQ(stats->money, before);
    EXPECT_EQ(PlayerPrefs::GetInt(kAccess[row].key), kAccess[row].cap);
  }
  EXPECT_EQ(stats->maxBallNum, 55);
  // Ball damage and tap damage have no cap.
  PlayerPrefs::SetInt("BALLDAMAGE", 500);
  // Start-up has already read the levels, so storing 500 would not reach the running object and
  // the field is set too. The refusals left the money whole, and it covers 150 x 501 cubed, about
  // 18.9 billion.
  stats->damageLevel = 500;
  stats->SetBallDamage();
  stats->UpgradeBallDamage();
  EXPECT_EQ(stats->damageLevel, 501);
}

TEST_F(StatisticsTest, BallDamageJumpsAtFifteenAndTapPriceAtEleven) {
  PlayerPrefs::SetInt("BALLDAMAGE", 14);
  PlayerPrefs::SetInt("TAPDAMAGE", 10);
  BuildScene();
  world->Frame();
  EXPECT_EQ(stats->ballDamage, Amount(24));
  // The balance starts at zero, so this is exactly the price of level 15, 506250, and the purchase
  // leaves nothing over for the tap upgrade below.
  stats->AddMoney(stats->priceBallDamage);
  stats->UpgradeBallDamage();
  EXPECT_EQ(stats->ballDamage, Amount(40));
  EXPECT_EQ(rows[kBallDamage].value->text, "40");

  EXPECT_EQ(stats->priceTapDamage, Amount(8550));
  stats->AddMoney(Amount(8550));
  stats->UpgradeTapDamage();
  EXPECT_EQ(stats->priceTapDamage, Amount(17425));
}

TEST_F(StatisticsTest, ButtonsTurnGreyOrGoldWithinHalfASecondWhilePanelShown) {
  BuildScene();
  // Stored after the scene is built but still in time, since the first frame reads it.
  PlayerPrefs::SetString("MONEY", "100");
  PlayerPrefs::SetInt("MAXBALLNUM", 45);  // capped rows are coloured too
  world->Frame();
  // Prices: balls 2920080 (capped), damage 150, tap 50, speed 500, offline 750, fire rate 50.
  const bool affordable[kRowCount] = {false, false, true, false, false, true};
  for (int i = 0; i < kRowCount; ++i) EXPECT_EQ(rows[i].button->color, affordable[i] ? kGold : kGrey) << i;

  // Brings the balance to 3000100, above the highest price, 2920080, so every row should turn gold
  // at the next check.
  stats->AddMoney(Amount(3000000));
  world->RunGameSeconds(0.4);
  EXPECT_EQ(rows[kBallDamage].button->color, kGrey);  // not yet checked again
  // Together with the 0.4 s before, this makes 0.55 s, just past the half-second interval.
  world->RunGameSeconds(0.15);
  for (int i = 0; i < kRowCount; ++i) EXPECT_EQ(rows[i].button->color, kGold) << i;

  panel->SetActive(false);
  stats->AddMoney(-stats->money);
  // Long enough for two checks, so the button staying gold shows that a hidden panel is skipped
  // and not merely late.
  world->RunGameSeconds(1);
  EXPECT_EQ(rows[kTapDamage].button->color, kGold);  // hidden panel: left alone
  panel->SetActive(true);
  // Longer than one interval, so a check falls inside it wherever the timer stood when the panel
  // came back.
  world->RunGameSeconds(0.55);
  EXPECT_EQ(rows[kTapDamage].button->color, kGrey);
}

TEST_F(StatisticsTest, APurchaseRecoloursTheButtonsAtOnce) {
  BuildScene();
  PlayerPrefs::SetString("MONEY", "100");
  world->Frame();
  // 100 buys the tap upgrade (50), whose next price the 50 left cannot reach.
  ASSERT_EQ(rows[kTapDamage].button->color, kGold);
  ASSERT_EQ(rows[kFireRate].button->color, kGold);
  // No frame runs from here to the end of the test, so each colour change below comes from the
  // purchase itself.
  stats->UpgradeTapDamage();
  EXPECT_EQ(rows[kTapDamage].button->color, kGrey);
  // The 50 left equals the fire-rate price: having exactly the price counts as affordable.
  EXPECT_EQ(rows[kFireRate].button->color, kGold);
  stats->UpgradeFireRate();
  EXPECT_EQ(stats->money, Amount(0));
  EXPECT_EQ(rows[kFireRate].button->color, kGrey) << "without waiting for the half-second check";
}

TEST_F(StatisticsTest, MoneyAndBarCounterAreSavedEveryTenSecondsOfGameTime) {
  BuildScene();
  world->Frame();
  stats->AddMoney(Amount(1234));
  bar->destroyedBlocks = 7;
  // Stops just short of ten seconds; the 0.2 s that follow carry the clock past the mark with room
  // for frame rounding.
  world->RunGameSeconds(9.9);
  EXPECT_FALSE(PlayerPrefs::HasKey("MONEY"));
  world->RunGameSeconds(0.2);
  EXPECT_EQ(PlayerPrefs::GetString("MONEY"), "1234");
  EXPECT_EQ(PlayerPrefs::GetInt("DESTROYEDBLOCKS"), 7);

  // While time is stopped (a level-up panel), nothing is saved.
  stats->AddMoney(Amount(1));
  Time::SetTimeScale(0);
  // At 60 frames a second this is thirty seconds of real time, enough for three saves if the timer
  // ignored the time scale.
  world->RunFrames(60 * 30);
  EXPECT_EQ(PlayerPrefs::GetString("MONEY"), "1234");
  Time::SetTimeScale(1);
  world->RunGameSeconds(10);
  EXPECT_EQ(PlayerPrefs::GetString("MONEY"), "1235");
}

TEST_F(StatisticsTest, SavedMoneyComesBackFromTheStoreFileAfterARestart) {
  // A writable array, because mkdtemp replaces the X characters in place.
  char dirTemplate[] = "/tmp/cannonfall-economy-XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::string path = PreferenceStore::PathIn(dirTemplate);
  auto file = PreferenceStore::Open(path);
  // Must come before the first frame, so that start-up reads from the file store and not from the
  // fixture's own.
  PlayerPrefs::SetStore(file.get());

  BuildScene();
  world->Frame();
  stats->AddMoney(Amount(1234567));
  stats->UpgradeBallDamage();  // written at once with its price
  world->RunGameSeconds(10.1);
  stats->AddMoney(Amount(5));  // earned after the last save: kept by the clean quit

  // Shutdown saves, so it has to run while the store is still set. The store is then detached
  // before it is destroyed, as PlayerPrefs was given only a raw pointer. Opening the path anew
  // makes the values below come from disk.
  world->Shutdown();
  PlayerPrefs::SetStore(nullptr);
  file.reset();
  file = PreferenceStore::Open(path);
  PlayerPrefs::SetStore(file.get());
  Restart();
  world->Frame();
  // 1234567 - 150 + 5 = 1234422, which the two labels show in full and in short.
  EXPECT_EQ(stats->money, Amount(1234567) - Amount(150) + Amount(5));
  EXPECT_EQ(stats->moneyText->text, "1.234.422");
  EXPECT_EQ(stats->moneySuffixText->text, "1.23M");
  EXPECT_EQ(stats->damageLevel, 1);

  world->Shutdown();
  // Hands PlayerPrefs back to the fixture's store before the file store goes, so that no later
  // call reaches a destroyed object.
  PlayerPrefs::SetStore(prefs.get());
  file.reset();
  std::filesystem::remove_all(dirTemplate);
}

TEST_F(StatisticsTest, UnreadableMoneyIsKeptAsideAndPlayStartsFromZero) {
  PlayerPrefs::SetString("MONEY", "12,5 coins");
  PlayerPrefs::SetInt("FIRERATE", 3);
  BuildScene();
  world->Frame();
  EXPECT_EQ(stats->money, Amount(0));
  EXPECT_EQ(stats->moneyText->text, "0");
  EXPECT_EQ(PlayerPrefs::GetString("MONEY_UNREADABLE_BACKUP"), "12,5 coins");
  EXPECT_TRUE(log.Contains(
      "Stored money \"12,5 coins\" cannot be read; kept under MONEY_UNREADABLE_BACKUP, starting from 0"));
  // The rest of start-up ran: levels, panel, routines.
  EXPECT_FLOAT_EQ(stats->fireRate, 3.5f);
  EXPECT_EQ(rows[kBallCount].price->text, "30");
  // Lets the periodic save replace MONEY with 0. The old text survives only because it lies under
  // a key of its own.
  world->RunGameSeconds(10.1);
  EXPECT_EQ(PlayerPrefs::GetString("MONEY"), "0");
  EXPECT_EQ(PlayerPrefs::GetString("MONEY_UNREADABLE_BACKUP"), "12,5 coins");
}

TEST_F(StatisticsTest, AHugeUnreadableMoneyIsQuotedOnlyAsAPrefix) {
  // Four characters and 1048576 sevens, 1048580 bytes in all.
  const std::string huge = "12,5" + std::string(1 << 20, '7');
  PlayerPrefs::SetString("MONEY", huge);
  BuildScene();
  world->Frame();
  EXPECT_EQ(stats->money, Amount(0));
  EXPECT_EQ(PlayerPrefs::GetString("MONEY_UNREADABLE_BACKUP"), huge) << "the value itself is kept whole";
  // The quoted prefix is 40 characters: the four of 12,5 and 36 sevens.
  EXPECT_TRUE(log.Contains("Stored money \"12,5" + std::string(36, '7') + "...\" (" +
                           std::to_string(huge.size()) + " bytes) cannot be read; kept under "
                           "MONEY_UNREADABLE_BACKUP, starting from 0"));
  for (const std::string& line : log.Lines()) EXPECT_LT(line.size(), 200u);
}

TEST_F(StatisticsTest, PauseFocusLossAndQuitSaveMoneyCounterAndQuests) {
  struct Case {
    const char* name;
    void (*end)(World& world);
  };
  const Case cases[] = {
      {"pause", [](World& world) { world.SendApplicationPause(true); }},
      {"focus loss", [](World& world) { world.SendApplicationFocus(false); }},
      {"quit", [](World& world) { world.Shutdown(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Runs before the first frame, so nothing from the previous case is loaded and each value
    // found at the end was written by this one.
    PlayerPrefs::DeleteAll();
    QuestRow row = AddQuest(4, Level::Type::destroyBlock, 100, 0);
    world->Frame();
    world->RunGameSeconds(0.6);  // the rows load
    stats->AddMoney(Amount(321));  // hits the ten-second save has not seen
    bar->destroyedBlocks = 12;
    row.level->progression = 9;
    // Only about 0.6 s have passed and no frame follows the changes, so the ten-second save cannot
    // have written these values; the event did.
    c.end(*world);
    EXPECT_EQ(PlayerPrefs::GetString("MONEY"), "321");
    EXPECT_EQ(PlayerPrefs::GetInt("DESTROYEDBLOCKS", -1), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("QUEST_PROGRESSION_4", -1), 9);
  }
  // Resuming and gaining the focus save nothing.
  Restart();
  PlayerPrefs::DeleteAll();
  world->Frame();
  stats->AddMoney(Amount(5));
  world->SendApplicationPause(false);
  world->SendApplicationFocus(true);
  EXPECT_FALSE(PlayerPrefs::HasKey("MONEY"));
}

TEST_F(StatisticsTest, StoredValuesOutOfRangeFallBackToTheirDefaultNamingTheKey) {
  // Each case damages one stored value; the rest of the save still loads.
  struct Case {
    const char* key;
    // Left at 0 in cases that store a text.
    int32_t storedInt;        // used when storedText is null
    const char* storedText;
    const char* warning;
  };
  const Case cases[] = {
      {"CURRENT_LEVEL", INT32_MAX, nullptr,
       "Preference \"CURRENT_LEVEL\" holds 2147483647, outside 0 to 1000000; using 0"},
      {"CURRENT_LEVEL", -4, nullptr, "Preference \"CURRENT_LEVEL\" holds -4, outside 0 to 1000000; using 0"},
      {"BALLDAMAGE", INT32_MAX, nullptr, "Preference \"BALLDAMAGE\" holds 2147483647, outside 0 to 1000000; using 0"},
      {"TAPDAMAGE", INT32_MAX, nullptr, "Preference \"TAPDAMAGE\" holds 2147483647, outside 0 to 1000000; using 0"},
      {"MAXBALLNUM", 46, nullptr, "Preference \"MAXBALLNUM\" holds 46, outside 0 to 45; using 0"},
      {"FIRERATE", -1, nullptr, "Preference \"FIRERATE\" holds -1, outside 0 to 21; using 0"},
      {"OFFLINE", 0, "3", "Preference \"OFFLINE\" is not a whole number; using 0"},
      {"DESTROYEDBLOCKS", -3, nullptr, "Preference \"DESTROYEDBLOCKS\" holds -3, outside 0 to 1000000; using 0"},
      {"MONEY", 0, "-50", "Preference \"MONEY\" holds -50, below 0; using 0"},
      {"MONEY", 77, nullptr, "Preference \"MONEY\" is not a text; using \"0\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + (c.storedText ? c.storedText : std::to_string(c.storedInt)));
    Restart();
    // Clears the value damaged by the previous case, so that each case has one bad value only.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("BALLSPEED", 2);  // a sound value beside the bad one
    if (c.storedText)
      PlayerPrefs::SetString(c.key, c.storedText);
    else
      PlayerPrefs::SetInt(c.key, c.storedInt);
    // Drops earlier lines, so the warning has to come from the start-up in the next frame.
    log.Clear();
    world->Frame();
    EXPECT_TRUE(log.Contains(c.warning)) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(stats->money, Amount(0));
    EXPECT_EQ(bar->level, 0);
    EXPECT_EQ(bar->destroyedBlocks, 0);
    // Ball speed is left out of the sum because it holds the sound value 2, checked on its own
    // below.
    EXPECT_EQ(stats->maxBallNumLevel + stats->damageLevel + stats->tapDamageLevel + stats->offlineLevel +
                  stats->fireRateLevel,
              0);
    EXPECT_EQ(stats->ballSpeedLevel, 2);
  }
}

// The speed is 0.2 + 0.4 x slider with the slider held to 0 to 1: 0.5 gives 0.4, while -1 and 3
// give the ends 0.2 and 0.6.
TEST_F(StatisticsTest, BlockSpeedSliderMapsOntoPointTwoToPointSix) {
  BuildScene();
  world->Frame();
  const struct {
    float slider;
    float speed;
  } cases[] = {{-1, 0.2f}, {0, 0.2f}, {0.5f, 0.4f}, {1, 0.6f}, {3, 0.6f}};
  for (const auto& c : cases) {
    stats->SetBlockSpeed(c.slider);
    EXPECT_FLOAT_EQ(stats->blockSpeed, c.speed) << c.slider;
  }
}

}  // namespace
}  // namespace economy_test

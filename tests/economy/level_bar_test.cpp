// The level bar: blocks needed per level, the level-up bonus and panel that
// stop time, blocks at the bottom leading to game over, the one-off share
// gift, and the offline reward paid at start-up.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "economy_fixture.h"
#include "platform/engine/application.h"
#include "platform/engine/settings.h"
#include "platform/services/desktop/clipboard_share_sheet.h"
#include "platform/services/share_sheet.h"
#include "support/settings_override.h"

namespace economy_test {
namespace {

using std::chrono::days;
using std::chrono::minutes;
using std::chrono::seconds;

// Drives a level bar through whole frames and checks what one frame makes of its block counter: a
// full counter raises the level, a negative one ends the game. Preferences are written before the
// first frame, since start-up reads them there. The tests then set the counter directly, run a
// frame, and read the panels, money, labels and stored keys. Level-up and game over leave the time
// scale at 0, so tests that need game time afterwards set it back. The later fixtures reuse this
// pattern for sharing and for the offline reward, where the fixture's clock and a stored login
// stamp decide the payment.
class LevelBarTest : public EconomyFixture {
 protected:
  // The level must be stored before the scene is built and run, because the bar takes it from the
  // preferences at start-up; a later write would not reach it.
  void StartAtLevel(int32_t level) {
    PlayerPrefs::SetInt("CURRENT_LEVEL", level);
    BuildScene();
    world->Frame();
  }
};

// The cases fit 100 + 10 x level + 15 x (level / 15, whole division), capped at 850. Level 14
// gives 100 + 140 + 0 = 240 and level 15 gives 100 + 150 + 15 = 265. Level 69 reaches 850 exactly,
// 100 + 690 + 60, and level 500 shows that the cap holds.
TEST_F(LevelBarTest, BlocksNeededGrowTenPerLevelPlusFifteenPerFifteenLevelsUpTo850) {
  const struct {
    int32_t level;
    int32_t blocks;
  } cases[] = {{0, 100}, {1, 110}, {14, 240}, {15, 265}, {60, 760}, {68, 840}, {69, 850}, {500, 850}};
  for (const auto& c : cases) EXPECT_EQ(LevelBar::BlocksToUpgrade(c.level), c.blocks) << c.level;
}

TEST_F(LevelBarTest, FreshInstallNeedsAHundredBlocks) {
  BuildScene();
  // A wrong fill is set first, so the 0 read below proves that the frame rewrites the image from
  // the counter.
  bar->fillImage->SetFillAmount(0.7f);
  world->Frame();
  EXPECT_EQ(bar->level, 0);
  EXPECT_EQ(bar->allBlocksToUpgrade, 100);
  EXPECT_EQ(bar->progress->text, "0 / 100");
  EXPECT_EQ(bar->lv1->text, "LEVEL  0");
  EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 0);
  EXPECT_FALSE(bar->upgradeButton->activeSelf());
}

// The counter is stored apart from the level, so a half-filled bar survives a restart: 60 of the
// 265 blocks that level 15 needs.
TEST_F(LevelBarTest, SavedLevelAndCounterAreLoaded) {
  PlayerPrefs::SetInt("DESTROYEDBLOCKS", 60);
  StartAtLevel(15);
  EXPECT_EQ(bar->lv1->text, "LEVEL  15");
  EXPECT_EQ(bar->progress->text, "60 / 265");
  EXPECT_NEAR(bar->fillImage->fillAmount(), 60.0f / 265.0f, 1e-6);
}

// The bonus follows the level just reached, not the one left: 850 x the new level squared. From
// level 14 the new level is 15, so 850 x 225 = 191250, shown shortened as 191K.
struct LevelUpCase {
  int32_t fromLevel;
  const char* bonus;  // paid and shown
  const char* bonusLabel;
  int32_t nextNeeded;
};

TEST_F(LevelBarTest, FullBarRaisesTheLevelPaysTheBonusAndStopsTime) {
  const LevelUpCase cases[] = {
      {0, "850", "850", 110}, {1, "3400", "3.40K", 120}, {9, "85000", "85.0K", 200}, {14, "191250", "191K", 265}};
  for (const LevelUpCase& c : cases) {
    SCOPED_TRACE(c.fromLevel);
    Restart();  // quitting saves the last case's game; this one starts afresh
    PlayerPrefs::DeleteAll();
    // Stored after the wipe and before the first frame, so the bar starts at this case's level.
    PlayerPrefs::SetInt("CURRENT_LEVEL", c.fromLevel);
    world->Frame();
    QuestRow levelsQuest = AddQuest(1, Level::Type::completeLevel, 10, 0);
    QuestRow blocksQuest = AddQuest(2, Level::Type::destroyBlock, 10, 0);
    world->RunGameSeconds(0.6);  // the rows load and unlock
    // Start-up lines are dropped here, so the bonus lines counted below belong to this level-up
    // alone.
    log.Clear();

    // The counter is set directly and no block is destroyed, which is why the block quest stays at
    // 0 below while the level quest gains 1.
    bar->destroyedBlocks = LevelBar::BlocksToUpgrade(c.fromLevel);
    world->Frame();
    EXPECT_EQ(bar->level, c.fromLevel + 1);
    EXPECT_EQ(stats->money.ToString(), c.bonus);
    EXPECT_EQ(bar->upgradeBonus->text, c.bonusLabel);
    EXPECT_TRUE(bar->upgradePanel->activeSelf());
    EXPECT_TRUE(bar->upgradeEffect->activeSelf());
    EXPECT_FALSE(bar->upgradeButton->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(bar->destroyedBlocks, 0);
    EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 0);
    EXPECT_EQ(bar->allBlocksToUpgrade, c.nextNeeded);
    EXPECT_EQ(bar->progress->text, "0 / " + std::to_string(c.nextNeeded));
    EXPECT_EQ(bar->lv1->text, "LEVEL  " + std::to_string(c.fromLevel + 1));
    EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_LEVEL"), c.fromLevel + 1);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("DESTROYEDBLOCKS", -1), 0);
    EXPECT_EQ(levelsQuest.level->progression, 1);
    EXPECT_EQ(blocksQuest.level->progression, 0);
    const std::string logged = "####GetCoinsForLevel " + std::to_string(c.fromLevel + 1) + " = " + c.bonus;
    std::vector<std::string> bonusLines;
    for (const std::string& line : log.Lines())
      if (line.rfind("####", 0) == 0) bonusLines.push_back(line);
    EXPECT_EQ(bonusLines, (std::vector<std::string>{logged, logged}));  // label, then payment
    // The new level goes to the statistics server as a new-record score.
    EXPECT_TRUE(log.Contains("Analytics [NetworkStatsSender]: SCORE " + std::to_string(c.fromLevel + 1) + " MULT 1"));
    // The level-up left time stopped; the next case needs running game time for its rows to load.
    Time::SetTimeScale(1);
  }
}

TEST_F(LevelBarTest, EachLevelUpIsAnnouncedOnceWithTheNewLevel) {
  BuildScene();
  world->Frame();
  std::vector<int32_t> announced;
  std::vector<int32_t> savedThen;
  // The listener also reads the stored level at the moment of the call. Finding 1 there proves
  // that the new level is saved before listeners hear of it, so they may rely on the preference.
  bar->onLevelUp.Add([&](int32_t level) {
    announced.push_back(level);
    savedThen.push_back(PlayerPrefs::GetInt("CURRENT_LEVEL", -1));
  });
  bar->destroyedBlocks = LevelBar::BlocksToUpgrade(bar->level);
  world->Frame();
  world->RunFrames(3);  // the open level-up panel takes no second level-up
  EXPECT_EQ(announced, (std::vector<int32_t>{1}));
  EXPECT_EQ(savedThen, (std::vector<int32_t>{1}));
  Time::SetTimeScale(1);
}

// Follows the money through two kinds of save: the level-up stores it at once, while money added
// later waits for a save that runs on game time and so cannot come while time is stopped.
TEST_F(LevelBarTest, TimeStaysStoppedUntilTheContinueButton) {
  BuildScene();
  world->Frame();
  bar->destroyedBlocks = 100;
  world->Frame();
  ASSERT_EQ(Time::timeScale(), 0);
  const float stoppedAt = Time::time();
  // Counted in frames because game time does not advance at time scale 0.
  world->RunFrames(600);
  EXPECT_EQ(Time::time(), stoppedAt);
  // The bonus is saved with the level-up, though the ten-second save waits.
  EXPECT_EQ(PlayerPrefs::GetString("MONEY"), "850");
  // The total is now 860 in memory, but the stored value stays 850 until time runs again.
  stats->AddMoney(Amount(10));
  world->RunFrames(600);
  EXPECT_EQ(PlayerPrefs::GetString("MONEY"), "850");
  bar->SetTimeScaleBack();
  EXPECT_EQ(Time::timeScale(), 1);
  world->RunGameSeconds(10);
  EXPECT_EQ(PlayerPrefs::GetString("MONEY"), "860");
}

// The visible button alone blocks the level-up: 150 blocks are more than the 100 needed, yet level
// and money do not change. The label shows the true count, while the fill of 1.5 is held at 1.
TEST_F(LevelBarTest, NoLevelUpWhileTheUpgradeButtonIsShown) {
  BuildScene();
  world->Frame();
  bar->upgradeButton->SetActive(true);
  bar->destroyedBlocks = 150;
  world->RunFrames(3);
  EXPECT_EQ(bar->level, 0);
  EXPECT_EQ(stats->money, Amount(0));
  EXPECT_EQ(bar->progress->text, "150 / 100");
  EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 1);  // the image keeps it within 0..1
}

// The bonus is worked out from the current level, so at level 2 it is 850 x 4 = 3400, the same sum
// that was paid on reaching that level.
TEST_F(LevelBarTest, ExtraLevelBonusButtonPaysTheBonusAgain) {
  StartAtLevel(2);
  bar->AddMoney();
  EXPECT_EQ(stats->money, Amount(3400));
}

// A block at the bottom takes 5 from the counter, and the next frame turns a negative counter into
// game over. Level and money survive it, and the counter restarts at 5 instead of 0.
TEST_F(LevelBarTest, BlocksAtTheBottomDriveTheCounterBelowZeroIntoGameOver) {
  StartAtLevel(4);
  GameManager* gm = AddGameManager();
  Block* first = AddBlock(gm, 50);
  Block* second = AddBlock(gm, 50);
  world->Frame();
  bar->destroyedBlocks = 3;
  stats->AddMoney(Amount(900));

  // Two blocks in the same frame: the first makes the counter -2, the second takes nothing.
  first->OnTriggerEnter2D(Boundary());
  // 3 - 5 = -2: the counter is not held at 0, because the value below zero is what the next frame
  // reads as game over.
  EXPECT_EQ(bar->destroyedBlocks, -2);
  second->OnTriggerEnter2D(Boundary());
  EXPECT_EQ(bar->destroyedBlocks, -2);
  // Both blocks leave the manager's list, including the second one, which took nothing from the
  // counter.
  EXPECT_TRUE(gm->blocks.empty());
  world->Frame();

  EXPECT_TRUE(bar->gameOverPanel->activeSelf());
  EXPECT_TRUE(bar->gameOverEffect->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(bar->destroyedBlocks, 5);
  EXPECT_EQ(bar->progress->text, "5 / 140");
  EXPECT_EQ(bar->level, 4);
  EXPECT_EQ(stats->money, Amount(900));
  EXPECT_FALSE(bar->upgradePanel->activeSelf());
  bar->SetTimeScaleBack();
  EXPECT_EQ(Time::timeScale(), 1);
}

// The two events are set up in successive frames. Time is still stopped by the level-up when the
// counter goes to -1, so this also shows that game over does not wait for running time and leaves
// the new level at 1.
TEST_F(LevelBarTest, AFullBarAndGameOverInOneFrameDoBoth) {
  BuildScene();
  world->Frame();
  bar->destroyedBlocks = 100;
  world->Frame();
  EXPECT_EQ(bar->level, 1);
  EXPECT_FALSE(bar->gameOverPanel->activeSelf());
  bar->destroyedBlocks = -1;
  world->Frame();
  EXPECT_TRUE(bar->gameOverPanel->activeSelf());
  EXPECT_EQ(bar->level, 1);
}

/// Records what the game shares.
class RecordingShareSheet : public ShareSheet {
 public:
  struct Shared {
    std::string subject;
    std::string text;
  };
  std::vector<Shared> shared;
  // Keeps the calls in order, so a test can check how many there were as well as what they
  // carried.
  void Share(const std::string& subject, const std::string& text) override { shared.push_back({subject, text}); }
};

// Sets a known store prefix and application identifier before the scene is built, so the shared
// link can be compared as plain text. Both the identifier and the current sheet are process-wide
// and are put back after the test.
class ShareTest : public LevelBarTest {
 protected:
  void SetUp() override {
    LevelBarTest::SetUp();
    savedIdentifier = Application::identifier();
    Settings settings;
    settings.Set("storeLinkPrefix", std::string("store://apps/"));
    settingsOverride.Replace(settings);
    Application::SetIdentifier("com.cannonfall.game");
    BuildScene();
    world->Frame();
  }
  void TearDown() override {
    // The sheets are locals of the test bodies and are gone by now, so the pointer is cleared
    // before the rest of the teardown runs.
    ShareSheet::SetCurrent(nullptr);
    Application::SetIdentifier(savedIdentifier);
    LevelBarTest::TearDown();
  }
  SettingsOverride settingsOverride;
  std::string savedIdentifier;
};

// Sharing and paying are separate steps: Share() sets a flag and hides the button, and the next
// pause or resume pays 25000 and clears the flag. The cleared flag is what keeps later pauses from
// paying again.
TEST_F(ShareTest, SharingOpensTheSheetAndPaysOnceOnTheNextPauseOrResume) {
  RecordingShareSheet sheet;
  ShareSheet::SetCurrent(&sheet);
  bar->Share();
  // Stops the test here if nothing was shared, since the lines below read the first element.
  ASSERT_EQ(sheet.shared.size(), 1u);
  EXPECT_EQ(sheet.shared[0].subject, "Try out this game!");
  EXPECT_EQ(sheet.shared[0].text, "store://apps/details?id=com.cannonfall.game");
  EXPECT_TRUE(bar->sharing);
  EXPECT_FALSE(bar->share->activeSelf());
  EXPECT_EQ(stats->money, Amount(0));

  world->SendApplicationPause(true);
  EXPECT_EQ(stats->money, Amount(25000));
  EXPECT_FALSE(bar->sharing);
  world->SendApplicationPause(false);
  world->SendApplicationPause(true);
  EXPECT_EQ(stats->money, Amount(25000));
  world->RunFrames(5);
  EXPECT_FALSE(bar->share->activeSelf());  // hidden until the next start
}

// The ending is added when the prefix lacks it and not doubled when it is there. An empty prefix
// leaves just the ending and the identifier. The settings are read at the call, so replacing them
// takes effect without a new scene.
TEST_F(ShareTest, TheStoreAddressMayBeConfiguredWithOrWithoutItsDetailsEnding) {
  const struct {
    const char* prefix;
    const char* text;
  } cases[] = {
      {"store://apps/", "store://apps/details?id=com.cannonfall.game"},
      {"https://play.example/store/apps/details?id=", "https://play.example/store/apps/details?id=com.cannonfall.game"},
      {"", "details?id=com.cannonfall.game"},
  };
  for (const auto& c : cases) {
    Settings settings;
    settings.Set("storeLinkPrefix", std::string(c.prefix));
    settingsOverride.Replace(settings);
    EXPECT_EQ(LevelBar::ShareText(), c.text) << c.prefix;
  }
}

// The flag is set even though no sheet opens, and here the resume, not the pause, brings the
// payment.
TEST_F(ShareTest, WithoutASheetTheGiftStillComes) {
  bar->Share();
  EXPECT_TRUE(log.Contains("Share: no share sheet on this platform"));
  world->SendApplicationPause(false);
  EXPECT_EQ(stats->money, Amount(25000));
}

TEST_F(ShareTest, OnTheDesktopTheLinkGoesToTheClipboardWithAMessage) {
  // Installed as the desktop game installs it: the message goes to the short-message queue.
  const auto tellPlayer = [](const std::string& text, float seconds) {
    // The callback can outlive a scene or run without one, so it looks up the queue when called
    // and drops the message if there is none.
    if (Toast::instance) Toast::instance->ShowMessage(text, seconds);
  };
  std::vector<std::string> clipboard;
  ClipboardShareSheet sheet(
      [&](const std::string& text) {
        clipboard.push_back(text);
        // The return value reports whether the copy worked and so decides between the message to
        // the player and the log line.
        return true;
      },
      tellPlayer);
  ShareSheet::SetCurrent(&sheet);
  bar->Share();
  EXPECT_EQ(clipboard, std::vector<std::string>{"store://apps/details?id=com.cannonfall.game"});
  EXPECT_TRUE(toast->gameObject()->activeSelf());
  EXPECT_EQ(message->text, "Link copied to the clipboard");

  ClipboardShareSheet broken([](const std::string&) { return false; }, tellPlayer);
  ShareSheet::SetCurrent(&broken);
  // Three seconds let the first message run out; otherwise the hidden toast checked below would
  // prove nothing about the failed copy.
  world->RunGameSeconds(3);
  bar->Share();
  EXPECT_TRUE(log.Contains("Share: could not copy the share text to the clipboard"));
  EXPECT_FALSE(toast->gameObject()->activeSelf());
}

// --- Offline reward -------------------------------------------------------

class OfflineRewardTest : public EconomyFixture {
 protected:
  /// Damage 7 (level 4), fire rate 3.5 (counts as 3), player level 10, 20 % offline.
  void StoreProgress(int32_t level = 10, int32_t offlineLevel = 4) {
    PlayerPrefs::SetInt("BALLDAMAGE", 4);
    PlayerPrefs::SetInt("FIRERATE", 3);
    PlayerPrefs::SetInt("CURRENT_LEVEL", level);
    PlayerPrefs::SetInt("OFFLINE", offlineLevel);
  }
  /// Stamps `away` before the clock's now, then starts the game.
  void ReturnAfter(seconds away) {
    // Relative to the fixture's clock, not the machine's, so the minutes away are exact on each
    // run.
    PlayerPrefs::SetString("OLD_LOGIN_TIME", LocalClock::Format(clock.now - away));
    StartGame();
  }
  void StartGame() {
    BuildScene();
    world->RunFrames(2);  // start-up, then the routine's one-frame wait
  }
  std::string Stamp() const { return PlayerPrefs::GetString("OLD_LOGIN_TIME"); }
};

// With no stamp there is nothing to measure from, so the start writes the current time and pays
// nothing, whatever progress is stored.
TEST_F(OfflineRewardTest, FirstStartOnlyStampsNow) {
  StoreProgress();
  StartGame();
  EXPECT_EQ(Stamp(), "05/01/2024 12:00:00");
  EXPECT_EQ(stats->money, Amount(0));
  EXPECT_FALSE(offlinePanel->activeSelf());
}

// 2:59 counts as 2 whole minutes, below the 3 needed. The old stamp stays, so this start does not
// use up the short absence.
TEST_F(OfflineRewardTest, TwoMinutesPayNothingAndKeepTheOldStamp) {
  StoreProgress();
  ReturnAfter(minutes{2} + seconds{59});
  EXPECT_EQ(stats->money, Amount(0));
  EXPECT_EQ(Stamp(), "05/01/2024 11:57:01");
  EXPECT_FALSE(offlinePanel->activeSelf());
}

TEST_F(OfflineRewardTest, ThreeMinutesPayAndRestamp) {
  StoreProgress();
  ReturnAfter(minutes{3});
  // 3 x 7 x 3 x 10 x 20 / 40
  EXPECT_EQ(stats->money, Amount(315));
  EXPECT_EQ(stats->offlineIncomeText->text, "315");
  EXPECT_TRUE(offlinePanel->activeSelf());
  EXPECT_TRUE(log.Contains("OFFLINE REWARD 3"));
  EXPECT_EQ(Stamp(), "05/01/2024 12:00:00");
}

// The payment stops at 720 minutes, 720 x 7 x 3 x 10 x 20 / 40 = 75600, while the log reports the
// full 2880.
TEST_F(OfflineRewardTest, TwoDaysPayTwelveHoursAndTheVideoOffersSix) {
  StoreProgress();
  ReturnAfter(days{2});
  EXPECT_EQ(stats->money, Amount(75600));  // 720 minutes
  EXPECT_EQ(stats->offlineIncomeText->text, "75.6K");
  EXPECT_TRUE(log.Contains("OFFLINE REWARD 2880"));
  // The second argument is the limit in minutes: 360 pays exactly half of the 720-minute sum.
  EXPECT_EQ(stats->OfflineReward(2880, 360), Amount(37800));
}

TEST_F(OfflineRewardTest, ZeroPercentJustRenewsTheStamp) {
  StoreProgress(10, 0);
  ReturnAfter(days{1});
  EXPECT_EQ(stats->money, Amount(0));
  EXPECT_FALSE(offlinePanel->activeSelf());
  EXPECT_EQ(Stamp(), "05/01/2024 12:00:00");
}

// Level 0 makes the product 0, yet the panel opens and the stamp is renewed. This differs from 0 %
// offline, where the panel stays closed.
TEST_F(OfflineRewardTest, LevelZeroShowsAZeroReward) {
  StoreProgress(0);
  ReturnAfter(minutes{30});
  EXPECT_EQ(stats->money, Amount(0));
  EXPECT_TRUE(offlinePanel->activeSelf());
  EXPECT_EQ(stats->offlineIncomeText->text, "0");
  EXPECT_EQ(Stamp(), "05/01/2024 12:00:00");
}

// The 4.5 case is the telling one: rounding half up would give 5, half to even gives 4. The last
// case would pay 3 if its 59 seconds counted.
TEST_F(OfflineRewardTest, TheRewardIsRoundedHalfToEvenAndMinutesAreTruncated) {
  // Damage 1, fire rate 2, 5 %: reward = M x L x 10 / 40.
  const struct {
    seconds away;
    int32_t level;
    const char* reward;
  } cases[] = {
      {minutes{3}, 2, "2"},                // 1.5 -> 2
      {minutes{3}, 6, "4"},                // 4.5 -> 4
      {minutes{5}, 1, "1"},                // 1.25 -> 1
      {minutes{3} + seconds{59}, 3, "2"},  // 3 minutes counted: 2.25 -> 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reward);
    Restart();  // quitting saves the last case's game; this one starts afresh
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("CURRENT_LEVEL", c.level);
    PlayerPrefs::SetInt("OFFLINE", 1);
    PlayerPrefs::SetString("OLD_LOGIN_TIME", LocalClock::Format(clock.now - c.away));
    world->RunFrames(2);
    EXPECT_EQ(stats->money.ToString(), c.reward);
  }
}

// The stamp lies a day ahead of the clock, so the time away is negative. Keeping the stamp means
// that setting the clock back and forth does not move the starting point.
TEST_F(OfflineRewardTest, AClockSetBackPaysNothingAndKeepsTheStamp) {
  StoreProgress();
  PlayerPrefs::SetString("OLD_LOGIN_TIME", "05/02/2024 12:00:00");
  StartGame();
  EXPECT_EQ(stats->money, Amount(0));
  EXPECT_EQ(Stamp(), "05/02/2024 12:00:00");
}

TEST_F(OfflineRewardTest, AnUnreadableStampIsReplacedByNow) {
  StoreProgress();
  PlayerPrefs::SetString("OLD_LOGIN_TIME", "2024-05-01T11:00:00Z");
  StartGame();
  EXPECT_EQ(stats->money, Amount(0));
  EXPECT_EQ(Stamp(), "05/01/2024 12:00:00");
  EXPECT_TRUE(log.Contains(
      "Stored login time \"2024-05-01T11:00:00Z\" cannot be read; replaced by 05/01/2024 12:00:00"));
  // So the next return pays again.
  clock.now += std::chrono::hours{1};
  Restart();
  world->RunFrames(2);
  // One hour after the replaced stamp gives 60 minutes, so 6300.
  EXPECT_EQ(stats->money, Amount(60 * 7 * 3 * 10 * 20 / 40));
}

// The form is fixed: month first, two digits per part, a 24-hour clock and nothing after the
// seconds. The rejected texts cover impossible dates, hour 24, missing seconds, missing zeros, a
// trailing space and letters.
TEST_F(OfflineRewardTest, TheStampTextReadsBackAndRejectsOtherForms) {
  const local_seconds when = local_days{std::chrono::year{2023} / 12 / 31} + std::chrono::hours{23} +
                             std::chrono::minutes{59} + seconds{58};
  EXPECT_EQ(LocalClock::Format(when), "12/31/2023 23:59:58");
  local_seconds back;
  ASSERT_TRUE(LocalClock::TryParse("12/31/2023 23:59:58", back));
  EXPECT_EQ(back, when);
  for (const char* bad : {"", "02/30/2024 10:00:00", "13/01/2024 10:00:00", "12/31/2023 24:00:00",
                          "12/31/2023 23:59", "1/1/2024 1:00:00", "12/31/2023 23:59:58 ", "ab/cd/efgh ij:kl:mn"}) {
    EXPECT_FALSE(LocalClock::TryParse(bad, back)) << bad;
  }
}

}  // namespace
}  // namespace economy_test

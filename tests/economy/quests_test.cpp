// Quest rows: locked rows discard progress, full rows offer their reward
// once, collected rows stay collected across restarts, progress is saved
// every seven seconds, and the rows that copy upgrade levels.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "economy/ball_color_unlock.h"
#include "economy_fixture.h"
#include "play/player.h"

namespace economy_test {
namespace {

// Runs quest rows through frames and game time, with a row's progress set directly in place of
// play. A row first has to load, half a second after its first frame; what is counted before that
// is overwritten. After loading, each frame compares the row with the player level and its target,
// and a reward method then pays and marks a full row. Saves follow at fixed times, so the waits in
// these tests are chosen to fall just before or just after one. Money, messages and preferences
// show the result.
class QuestsTest : public EconomyFixture {
 protected:
  /// Starts the scene at player level `level` with one row, and lets the rows load.
  QuestRow StartWithQuest(int32_t level, Level::Type type, int32_t target, int32_t levelToUnlock, int32_t id = 7) {
    PlayerPrefs::SetInt("CURRENT_LEVEL", level);
    BuildScene();
    QuestRow row = AddQuest(id, type, target, levelToUnlock);
    // The first frame is the rows' start-up, from which the half second below is counted.
    world->Frame();
    world->RunGameSeconds(0.5);  // Setup runs 0.5 s after start-up
    return row;
  }
};

TEST_F(QuestsTest, ALockedRowKeepsNoProgressUntilThePlayerLevelReachesIt) {
  QuestRow row = StartWithQuest(3, Level::Type::destroyBlock, 10, 5);
  EXPECT_TRUE(row.locked->activeSelf());
  EXPECT_FALSE(row.level->isUnlocked);
  row.level->progression += 4;  // blocks destroyed while locked
  world->Frame();
  EXPECT_EQ(row.level->progression, 0);

  // Changing the bar's level is enough; the row compares it again in the next frame, without a
  // reload.
  bar->level = 5;
  world->Frame();
  EXPECT_TRUE(row.level->isUnlocked);
  EXPECT_FALSE(row.locked->activeSelf());
  row.level->progression += 4;
  world->Frame();
  EXPECT_EQ(row.level->progression, 4);
  EXPECT_FLOAT_EQ(row.fill->fillAmount(), 0.4f);
  EXPECT_FALSE(row.button->activeSelf());
}

TEST_F(QuestsTest, AFullRowPaysOnceThroughItsButton) {
  QuestRow row = StartWithQuest(0, Level::Type::destroyBlock, 10, 0);
  EXPECT_FALSE(row.indicator->activeSelf());
  world->Frame();
  EXPECT_FALSE(row.button->activeSelf());

  // The method checks for itself that the row is full, so a call that does not come from the
  // button cannot pay early.
  row.level->CollectMoney(500);  // not full yet: nothing
  EXPECT_EQ(stats->money, Amount(0));

  // The button appears in the next frame, when the row compares its progress with the target of
  // 10.
  row.level->progression = 10;
  world->Frame();
  EXPECT_TRUE(row.button->activeSelf());
  EXPECT_FLOAT_EQ(row.fill->fillAmount(), 1);

  log.Clear();
  row.level->CollectMoney(500);
  EXPECT_EQ(stats->money, Amount(500));
  EXPECT_EQ(stats->moneyText->text, "500");
  EXPECT_TRUE(row.level->rewardCollected);
  EXPECT_TRUE(row.indicator->activeSelf());
  EXPECT_FALSE(row.button->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("QUEST_COLLECTED_7"), 1);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"SetCompletedStatus destroyBlock"});
  EXPECT_TRUE(toast->gameObject()->activeSelf());
  EXPECT_EQ(message->text, "Reward Collected");
  world->RunGameSeconds(0.9);
  EXPECT_TRUE(toast->gameObject()->activeSelf());
  world->RunGameSeconds(0.2);
  EXPECT_FALSE(toast->gameObject()->activeSelf());  // one second

  // The collected mark, not the hidden button, stops a second payment: the direct call leaves the
  // money at 500.
  row.level->CollectMoney(500);
  world->RunFrames(3);
  EXPECT_EQ(stats->money, Amount(500));
  EXPECT_FALSE(row.button->activeSelf());  // a collected row stays unchanged
}

// In the session that collects the reward the true progress of 3 is still saved. The value 1000000
// appears after a reload and is then written by the next save.
TEST_F(QuestsTest, ACollectedRowIsLoadedCollectedAndSavedAsAMillion) {
  QuestRow row = StartWithQuest(0, Level::Type::perfectWave, 3, 0);
  row.level->progression = 3;
  world->Frame();
  row.level->ActivateBooster();  // no game manager in this scene: only the row is marked
  ASSERT_TRUE(row.level->rewardCollected);
  // Long enough to pass the save at 8.5 s: saves come at 1.5 s and then seven seconds apart.
  world->RunGameSeconds(8);
  EXPECT_EQ(PlayerPrefs::GetInt("QUEST_PROGRESSION_7"), 3);

  // Without the stored progress, the 1000000 seen after the restart must come from the collected
  // state and not from this key.
  PlayerPrefs::DeleteKey("QUEST_PROGRESSION_7");
  Restart();
  row = AddQuest(7, Level::Type::perfectWave, 3, 0);
  world->Frame();
  EXPECT_TRUE(row.button->activeSelf());  // as the scene has it, until the rows load
  world->RunGameSeconds(0.5);
  EXPECT_TRUE(row.level->rewardCollected);
  EXPECT_EQ(row.level->progression, 1000000);
  EXPECT_TRUE(row.indicator->activeSelf());
  EXPECT_FALSE(row.button->activeSelf());
  // Brings the new session to about 1.6 s, just past its first save.
  world->RunGameSeconds(1.1);
  EXPECT_EQ(PlayerPrefs::GetInt("QUEST_PROGRESSION_7"), 1000000);
  row.level->CollectMoney(500);
  EXPECT_EQ(stats->money, Amount(0));
}

// Time since start-up decides each check: load at 0.5 s, saves at 1.5 s and 8.5 s. The waits stop
// at about 1.4, 1.6, 8.4 and 8.7 s, on either side of each save.
TEST_F(QuestsTest, ProgressIsLoadedAfterHalfASecondAndSavedEverySevenSeconds) {
  PlayerPrefs::SetInt("QUEST_PROGRESSION_7", 5);
  BuildScene();
  QuestRow row = AddQuest(7, Level::Type::destroyBlock, 100, 0);
  world->Frame();
  world->RunGameSeconds(0.2);
  // Loading assigns the stored 5 instead of adding it, so the row ends at 5 and not at 7.
  row.level->progression += 2;  // counted before the rows load: overwritten
  world->RunGameSeconds(0.4);
  EXPECT_EQ(row.level->progression, 5);

  row.level->progression += 3;
  world->RunGameSeconds(0.8);  // first save at 1.5 s
  EXPECT_EQ(PlayerPrefs::GetInt("QUEST_PROGRESSION_7"), 5);
  world->RunGameSeconds(0.2);
  EXPECT_EQ(PlayerPrefs::GetInt("QUEST_PROGRESSION_7"), 8);

  row.level->progression += 1;
  world->RunGameSeconds(6.8);
  EXPECT_EQ(PlayerPrefs::GetInt("QUEST_PROGRESSION_7"), 8);
  world->RunGameSeconds(0.3);
  EXPECT_EQ(PlayerPrefs::GetInt("QUEST_PROGRESSION_7"), 9);
}

// These rows mirror an upgrade level and do not count events. Fire rate 12 is already above the
// target of 10, so that row can be collected as soon as it is unlocked, while tap level 3 is not
// enough.
TEST_F(QuestsTest, LevelRowsCopyTheUpgradeLevelAndCanBeFullAtOnce) {
  PlayerPrefs::SetInt("FIRERATE", 12);
  PlayerPrefs::SetInt("TAPDAMAGE", 3);
  PlayerPrefs::SetInt("CURRENT_LEVEL", 2);
  BuildScene();
  QuestRow fire = AddQuest(1, Level::Type::fireRateLevel, 10, 2);
  QuestRow tap = AddQuest(2, Level::Type::tapLevel, 10, 2);
  world->Frame();
  world->RunGameSeconds(0.5);
  ASSERT_TRUE(fire.level->isUnlocked);
  world->Frame();
  EXPECT_EQ(fire.level->progression, 12);
  EXPECT_TRUE(fire.button->activeSelf());
  EXPECT_EQ(tap.level->progression, 3);
  EXPECT_FALSE(tap.button->activeSelf());

  // Pays for the upgrade below, since a fresh game has no money.
  stats->AddMoney(Amount(100000));
  stats->UpgradeTapDamage();
  world->Frame();
  EXPECT_EQ(tap.level->progression, 4);
}

// Loading, counting, discarding and saving must not depend on the panel being active, so the same
// steps run with it open and with it closed from the start.
TEST_F(QuestsTest, RowsCountTheSameWhetherTheirPanelIsOpenOrNeverOpened) {
  for (bool panelOpen : {true, false}) {
    SCOPED_TRACE(panelOpen ? "panel open" : "panel never opened");
    Restart();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("CURRENT_LEVEL", 3);
    PlayerPrefs::SetInt("FIRERATE", 4);
    QuestRow blocks = AddQuest(1, Level::Type::destroyBlock, 100, 0);
    QuestRow locked = AddQuest(2, Level::Type::destroyBlock, 10, 5);
    QuestRow fireRate = AddQuest(3, Level::Type::fireRateLevel, 10, 0);
    // Set before the first frame, so in the closed case the rows load without ever having been
    // shown.
    quests->SetActive(panelOpen);
    world->Frame();
    world->RunGameSeconds(0.5);  // the rows load

    blocks.level->progression += 6;  // counted after the row unlocked
    locked.level->progression += 4;  // counted while the row is locked
    stats->AddMoney(Amount(100000));
    stats->UpgradeFireRate();  // level 5
    // Ends at about 1.6 s, just after the first save, so the stored values already hold the
    // changes above.
    world->RunGameSeconds(1.1);  // the first quest save, at 1.5 s
    EXPECT_EQ(blocks.level->progression, 6);
    EXPECT_EQ(locked.level->progression, 0);
    EXPECT_EQ(fireRate.level->progression, 5);
    // With -1 as the default, the 0 expected for the locked row must be a value that was really
    // saved.
    EXPECT_EQ(PlayerPrefs::GetInt("QUEST_PROGRESSION_1", -1), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("QUEST_PROGRESSION_2", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("QUEST_PROGRESSION_3", -1), 5);
    EXPECT_FALSE(locked.level->isUnlocked);

    bar->level = 5;
    world->Frame();
    EXPECT_TRUE(locked.level->isUnlocked);
    EXPECT_FALSE(locked.locked->activeSelf());

    // Opening the panel later changes nothing that was counted.
    quests->SetActive(true);
    world->Frame();
    EXPECT_EQ(blocks.level->progression, 6);
    EXPECT_EQ(fireRate.level->progression, 5);
  }
}

// Bad values are replaced by 0 one key at a time: a negative number, a flag other than 0 or 1, a
// text and a number over 1000000000. Row 3 keeps its 7, so a bad neighbour does not cost a sound
// row its progress.
TEST_F(QuestsTest, StoredProgressAndFlagsOutOfRangeAreRefusedByKey) {
  PlayerPrefs::SetInt("QUEST_PROGRESSION_1", -118);
  PlayerPrefs::SetInt("QUEST_COLLECTED_1", 2);
  PlayerPrefs::SetString("QUEST_PROGRESSION_2", "5");
  PlayerPrefs::SetInt("QUEST_PROGRESSION_3", 7);
  PlayerPrefs::SetInt("QUEST_PROGRESSION_4", INT32_MAX);
  BuildScene();
  QuestRow flipped = AddQuest(1, Level::Type::destroyBlock, 10, 0);
  QuestRow wrongType = AddQuest(2, Level::Type::destroyBlock, 10, 0);
  QuestRow sound = AddQuest(3, Level::Type::destroyBlock, 10, 0);
  QuestRow huge = AddQuest(4, Level::Type::tapDamage, 10, 0);
  world->Frame();
  world->RunGameSeconds(0.5);
  EXPECT_EQ(flipped.level->progression, 0);
  EXPECT_FALSE(flipped.level->rewardCollected);
  EXPECT_EQ(wrongType.level->progression, 0);
  EXPECT_EQ(sound.level->progression, 7);
  EXPECT_EQ(huge.level->progression, 0);  // one tap more would have overflowed
  EXPECT_TRUE(log.Contains("Preference \"QUEST_PROGRESSION_1\" holds -118, outside 0 to 1000000000; using 0"));
  EXPECT_TRUE(log.Contains("Preference \"QUEST_COLLECTED_1\" holds 2, outside 0 to 1; using 0"));
  EXPECT_TRUE(log.Contains("Preference \"QUEST_PROGRESSION_2\" is not a whole number; using 0"));
  EXPECT_TRUE(log.Contains("Preference \"QUEST_PROGRESSION_4\" holds 2147483647, outside 0 to 1000000000; using 0"));
}

// The row gains the damage of the tap and not 1 per tap: two taps at 13 make 26.
TEST_F(QuestsTest, TapDamageRowsGainTheTapDamagePerTap) {
  PlayerPrefs::SetInt("TAPDAMAGE", 10);  // tap damage 13
  BuildScene();
  QuestRow row = AddQuest(3, Level::Type::tapDamage, 1000, 0);
  GameManager* gm = AddGameManager();
  Block* block = AddBlock(gm, 500);
  world->Frame();
  world->RunGameSeconds(0.5);
  block->OnMouseDown();
  block->OnMouseDown();
  EXPECT_EQ(row.level->progression, 26);
}

TEST_F(QuestsTest, TheBoosterRowSetsTheBoostTimerEvenLongAfterTheLastBoost) {
  QuestRow row = StartWithQuest(0, Level::Type::useBoosters, 1, 0);
  GameManager* gm = AddGameManager();
  // A timer far below zero shows that the reward sets the time and does not add to it: adding
  // would give 90, not 120.
  gm->boostTime = -30;
  row.level->progression = 1;
  world->Frame();
  row.level->ActivateBooster();
  EXPECT_FLOAT_EQ(gm->boostTime, 120);
  EXPECT_EQ(message->text, "Boost activated");
  world->RunGameSeconds(1.9);
  EXPECT_TRUE(toast->gameObject()->activeSelf());
  world->RunGameSeconds(0.2);
  EXPECT_FALSE(toast->gameObject()->activeSelf());
  // A value other than 120 makes a second boost visible; the 5 stays because the row is already
  // collected.
  gm->boostTime = 5;
  row.level->ActivateBooster();  // collected: nothing
  EXPECT_FLOAT_EQ(gm->boostTime, 5);
}

TEST_F(QuestsTest, TheProfileIconUnlocksABallColourThatStays) {
  // Builds the cannon anew for each scene, because a restart leaves nothing of the old one. The
  // ball template starts white, so a changed colour must come from the unlock.
  auto addCannon = [] {
    GameObject* cannon = GameObject::Create("Cannon");
    cannon->SetActive(false);
    Player* player = cannon->AddComponent<Player>();
    Player::_instance = player;  // its own start-up (aiming, firing) stays off
    GameObject* ball = GameObject::CreateTemplate("Ball");
    ball->AddComponent<SpriteRenderer>();
    player->ballTemplate = ball;
    return player;
  };
  QuestRow row = StartWithQuest(0, Level::Type::destroyBoss, 1, 0);
  Player* player = addCannon();
  row.level->progression = 1;
  world->Frame();
  // Icon number 12 is stored as 1, not as 12, and the template is recoloured at once, without a
  // restart.
  row.level->UnlockProfileIcon(12);
  EXPECT_EQ(message->text, "Reward Collected");
  EXPECT_TRUE(row.level->rewardCollected);
  EXPECT_EQ(PlayerPrefs::GetInt("BALL_COLOR_UNLOCKED"), 1);
  EXPECT_EQ(player->ballTemplate->GetComponent<SpriteRenderer>()->color, BallColorUnlock::kColor);
  world->RunGameSeconds(1.9);
  EXPECT_TRUE(toast->gameObject()->activeSelf());  // two seconds

  Restart();
  player = addCannon();
  // Still white before the first frame: the stored unlock is applied at start-up, not when the
  // template is made.
  EXPECT_EQ(player->ballTemplate->GetComponent<SpriteRenderer>()->color, Color::white());
  world->Frame();
  EXPECT_EQ(player->ballTemplate->GetComponent<SpriteRenderer>()->color, BallColorUnlock::kColor);
}

TEST_F(QuestsTest, EachBallColourRowUnlocksItsOwnColourAndTheBallsWearTheLastOne) {
  QuestRow ruby = StartWithQuest(0, Level::Type::destroyBoss, 1, 0, 21);
  QuestRow violet = AddQuest(22, Level::Type::destroyBoss, 1, 0);
  // The second row joined after the first had loaded, so it needs its own half second; progress
  // set earlier would be overwritten.
  world->RunGameSeconds(0.5);
  GameObject* cannon = GameObject::Create("Cannon");
  cannon->SetActive(false);
  Player* player = cannon->AddComponent<Player>();
  Player::_instance = player;
  GameObject* ball = GameObject::CreateTemplate("Ball");
  ball->AddComponent<SpriteRenderer>();
  player->ballTemplate = ball;
  ruby.level->progression = 1;
  violet.level->progression = 1;
  world->Frame();

  ruby.level->UnlockProfileIcon(2);
  EXPECT_EQ(PlayerPrefs::GetInt("BALL_COLOR_UNLOCKED"), 2);
  // The stored number counts from 1 and the colour table from 0, so colour 2 is entry 1.
  EXPECT_EQ(ball->GetComponent<SpriteRenderer>()->color, BallColorUnlock::kColors[1]);
  // The key holds a single number, so the later unlock replaces the earlier one and the balls
  // change with it.
  violet.level->UnlockProfileIcon(4);
  EXPECT_EQ(PlayerPrefs::GetInt("BALL_COLOR_UNLOCKED"), 4);
  EXPECT_EQ(ball->GetComponent<SpriteRenderer>()->color, BallColorUnlock::kColors[3]);
  // If the two entries were equal, the colour checks above could pass without the second unlock
  // doing anything.
  EXPECT_NE(BallColorUnlock::kColors[1], BallColorUnlock::kColors[3]);
}

}  // namespace
}  // namespace economy_test

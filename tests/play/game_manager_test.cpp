// The wave builder: hit-point levels, wave shapes, the boss cadence, the
// next-wave gate, the first-launch tutorial, boosters, pause, background fade
// and the destroy-all entry point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <utility>

#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "play/ball.h"
#include "play/player.h"
#include "play_fixture.h"

namespace play_test {
namespace {

// Two ways to drive the manager: left enabled, it starts waves from its own frame rule; made idle,
// it builds one only when a test calls Spawn, BossWave or StartNewWave.
class WaveTest : public PlayFixture {
 protected:
  /// A GameManager whose own frame rule stays off, for tests that build waves by hand.
  void MakeIdleGameManager() {
    MakeGameManager();
    AddBossLayout();
    gm->SetEnabled(false);
  }
  /// Drops the current wave entirely and frees it.
  void ClearWave() {
    // The root may already be gone, hence the check. Destroying it takes its lasers along, which
    // are not on the list. The list is cleared by hand because its entries would otherwise be
    // counted with the next wave, and the frame then carries out the removal.
    if (gm->prevWaveCenter) Destroy(gm->prevWaveCenter->gameObject());
    gm->blocks.clear();
    world.Frame();
  }
};

struct HpCase {
  int32_t level;
  int32_t damage;
  int64_t averageHp;
};

std::ostream& operator<<(std::ostream& out, const HpCase& c) {
  return out << "level " << c.level << ", damage " << c.damage << " -> " << c.averageHp;
}

class AverageHpTest : public WaveTest, public ::testing::WithParamInterface<HpCase> {};

TEST_P(AverageHpTest, FollowsTheLevelAndTheBallDamage) {
  const HpCase& c = GetParam();
  MakeIdleGameManager();
  levelBar->level = c.level;
  stats->ballDamage = Amount(c.damage);
  // Called directly, since the disabled manager does not start waves. The list is empty, so
  // nothing holds the wave back, and waveNum 1 confirms that it was built.
  gm->StartNewWave();
  EXPECT_EQ(gm->averageHp, c.averageHp);
  EXPECT_EQ(gm->waveNum, 1);
}

// Below level 10 the average is 5 * (level + 1), whatever the damage: 5 at level 0 and 50 at level
// 9 for damage 1 and 1000 alike. From level 10 the damage counts too: 1 gives 40 there and 30
// gives 120.
INSTANTIATE_TEST_SUITE_P(Levels, AverageHpTest,
                         ::testing::Values(HpCase{0, 1, 5}, HpCase{1, 1000, 10}, HpCase{9, 1, 50},
                                           HpCase{9, 1000, 50}, HpCase{10, 1, 40}, HpCase{10, 30, 120},
                                           HpCase{15, 5, 181}, HpCase{15, 50, 220}, HpCase{30, 10, 485},
                                           HpCase{30, 100, 816}));

TEST_F(WaveTest, ABallDamageBeyondThirtyTwoBitsStopsThatWaveStart) {
  MakeIdleGameManager();
  levelBar->level = 10;
  // One more than the largest 32-bit signed value, 2147483647. The shift is done in 64 bits
  // because 1 << 31 does not fit an int.
  stats->ballDamage = Amount(int64_t{1} << 31);
  EXPECT_THROW(gm->StartNewWave(), AmountOverflowError);
  // The exception comes before the counter advances, so a failed start does not use up a wave
  // number.
  EXPECT_EQ(gm->waveNum, 0);
  // Below level 10 the damage is not read at all.
  levelBar->level = 9;
  gm->StartNewWave();
  EXPECT_EQ(gm->averageHp, 50);
}

TEST_F(WaveTest, NormalWavesHold39To52ItemsOnDistinctCellsOfTheGrid) {
  MakeIdleGameManager();
  // With an average of 100 the hit point limits below read as percentages. Spawn keeps this value,
  // while StartNewWave would work it out again from the level.
  gm->averageHp = 100;
  std::set<int> sizes;
  std::set<long> columns, rows;
  int items = 0, lasers = 0, vertical = 0, rare = 0;
  // Starts above any value a block can get here, so the first item from 40 on replaces it.
  int64_t laterMinimum = 1000;
  for (int wave = 0; wave < 300; ++wave) {
    gm->Spawn();
    Transform* root = gm->prevWaveCenter.get();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->gameObject()->GetComponent<MoveDown>(), nullptr);
    EXPECT_EQ(root->position(), Vector3(0, 8, 0));
    const int n = root->childCount();
    ASSERT_GE(n, 39);
    ASSERT_LE(n, 52);
    sizes.insert(n);
    // The laser total runs over all waves. The difference from this value gives the count for the
    // current one.
    const int lasersBefore = lasers;

    std::set<std::pair<long, long>> cells;
    for (int i = 0; i < n; ++i) {
      Transform* item = root->GetChild(i);
      const Vector3 p = item->localPosition;
      // The limits are the outermost cells: 0.67 * -3 - 0.3 = -2.31 and 0.67 * 4 - 0.3 = 2.38
      // across, and 0.67 * 3 = 2.01 up and down, with a little room for float rounding.
      EXPECT_GE(p.x, -2.3101f);
      EXPECT_LE(p.x, 2.3801f);
      EXPECT_GE(p.y, -2.0101f);
      EXPECT_LE(p.y, 2.0101f);
      EXPECT_EQ(p.z, 0);
      // Undoes the placement to find the cell: x = 2.38 gives 2.68 / 0.67 = 4. Computing the
      // position again from the rounded cell then shows that the item lies on the grid and not
      // between cells.
      const long column = std::lround((p.x + 0.3f) / 0.67f);
      const long row = std::lround(p.y / 0.67f);
      EXPECT_NEAR(p.x, 0.67f * column - 0.3f, 1e-5f);
      EXPECT_NEAR(p.y, 0.67f * row, 1e-5f);
      cells.insert({column, row});
      columns.insert(column);
      rows.insert(row);

      GameObject* object = item->gameObject();
      const bool listed = std::any_of(gm->blocks.begin(), gm->blocks.end(),
                                      [&](const Ref<GameObject>& b) { return b.get() == object; });
      ++items;
      if (Laser* beam = object->GetComponent<Laser>()) {
        ++lasers;
        vertical += beam->isVertical;
        EXPECT_FALSE(listed) << "lasers never enter the live list";
        EXPECT_EQ(item->localScale, Vector3(0.2f, 0.2f, 0.2f));
        // A laser has no hit points and another scale, so the block checks are skipped.
        continue;
      }
      EXPECT_TRUE(listed);
      EXPECT_EQ(item->localScale, Vector3(0.55f, 0.55f, 0.55f));
      rare += object->name == "Rare block";
      // Item i gets between 0.6 and 0.8 of the average plus about i / 10, truncated.
      const int64_t hp = object->GetComponent<Block>()->hp.ToInt32();
      // Item 40, for example, gets 60 + 4 = 64 at the least and 84 at the most.
      EXPECT_GE(hp, static_cast<int64_t>(60 + 0.1 * i)) << "item " << i;
      EXPECT_LE(hp, static_cast<int64_t>(80 + 0.1 * i)) << "item " << i;
      if (i == 0) {
        EXPECT_GE(hp, 60);
        EXPECT_LE(hp, 80);
      }
      if (i >= 40) laterMinimum = std::min(laterMinimum, hp);
    }
    // The set drops repeated cells, so it matches the item count only if no cell was used twice.
    EXPECT_EQ(static_cast<int>(cells.size()), n) << "two items on one cell";
    // Blocks on the list and lasers off it must add up to the root's children. This relies on
    // ClearWave having emptied the list before the wave.
    EXPECT_EQ(static_cast<int>(gm->blocks.size()) + lasers - lasersBefore, n);
    ClearWave();
  }
  // The bound is drawn anew before each item: 39 is common, long waves are rare.
  EXPECT_EQ(*sizes.begin(), 39);
  EXPECT_GE(*sizes.rbegin(), 44);
  EXPECT_GE(laterMinimum, 64);
  // Every one of the 8 columns and 7 rows is used.
  EXPECT_EQ(columns, (std::set<long>{-3, -2, -1, 0, 1, 2, 3, 4}));
  EXPECT_EQ(rows, (std::set<long>{-3, -2, -1, 0, 1, 2, 3}));
  // Kinds: 4 in 100 lasers (one in four vertical), 17 in 100 rarer blocks.
  EXPECT_NEAR(static_cast<double>(lasers) / items, 0.04, 0.005);
  // The wider tolerance is due to the smaller sample: 300 waves of at least 39 items give 11,700
  // or more, of which only some 470 are lasers.
  EXPECT_NEAR(static_cast<double>(vertical) / lasers, 0.25, 0.05);
  EXPECT_NEAR(static_cast<double>(rare) / items, 0.17, 0.008);
}

TEST_F(WaveTest, BlocksMadeAheadJoinOneWaveAwakeAndAreNeverTakenTwice) {
  MakeGameManager();
  AddBossLayout();
  // Waves held back: the manager clones one block a frame for the next wave.
  world.Frame();
  gm->firstLaunch = true;
  ClearWave();
  world.RunFrames(200);
  const int ready = gm->readyCount();
  // The common block, the one rarer kind and the laser.
  EXPECT_EQ(ready, GameManager::kCommonReady + GameManager::kRareReady + GameManager::kLasersReady);

  // By id: a freed object's memory may well hold a later wave's block.
  std::set<std::pair<uint32_t, uint32_t>> seen;
  // The second and third waves; the fourth is a boss.
  for (int wave = 0; wave < 2; ++wave) {
    gm->firstLaunch = false;
    world.Frame();  // the wave comes in
    world.Frame();  // and starts
    gm->firstLaunch = true;
    Transform* root = gm->prevWaveCenter.get();
    ASSERT_NE(root, nullptr);
    ASSERT_GE(root->childCount(), 39);
    for (int i = 0; i < root->childCount(); ++i) {
      GameObject* item = root->GetChild(i)->gameObject();
      EXPECT_TRUE(seen.insert({item->id().index, item->id().generation}).second)
          << "an item of an earlier wave came back";
      EXPECT_FALSE(item->isTemplate());
      EXPECT_TRUE(item->activeInHierarchy());
      if (Block* block = item->GetComponent<Block>()) {
        EXPECT_EQ(block->gm.get(), gm) << "item " << i << " never started";
        EXPECT_EQ(block->startColor, kStart);
      }
    }
    if (wave == 0) EXPECT_LT(gm->readyCount(), ready);
    ClearWave();
    world.RunFrames(200);
    EXPECT_EQ(gm->readyCount(), ready) << "the clones taken are made again";
  }
}

TEST_F(WaveTest, AGridCellDrawsItsColumnBeforeItsRow) {
  // A fixed seed must give the same layout on every build, so the column
  // comes from the first number and the row from the second.
  MakeIdleGameManager();
  Random::InitState(7);
  // The upper bound is exclusive, so this gives -3 to 4 and the next line -3 to 3. Two statements
  // fix the order of the draws; as arguments of one call, C++ would leave it open.
  const int column = Random::Range(-3, 5);
  const int row = Random::Range(-3, 4);
  // With equal numbers a swapped order would give the same cell, and the test could not fail.
  ASSERT_NE(column, row) << "pick a seed that tells the two apart";
  Random::InitState(7);
  std::vector<Vector2> taken;
  // No cell is taken yet, so the first pair drawn is accepted and no further numbers are used.
  const Vector3 p = gm->GetBlockPosition(taken);
  EXPECT_EQ(p, Vector3(0.67f * static_cast<float>(column) - 0.3f, 0.67f * static_cast<float>(row), 0));
  // The list receives the column and row, not the position, which is what later cells are compared
  // with.
  EXPECT_EQ(taken, (std::vector<Vector2>{Vector2(static_cast<float>(column), static_cast<float>(row))}));
}

TEST_F(WaveTest, ItemFiftyOfALongWaveGets65To85) {
  // Waves of 51 items or more come about once in 9000; this seed gives one
  // with the game's generator. Should the wave builder draw its numbers in
  // another order, find a new seed that gives 51 items.
  constexpr uint32_t kLongWaveSeed = 14004;
  MakeIdleGameManager();
  gm->averageHp = 100;
  // Seeded immediately before Spawn, so numbers drawn while the manager was set up do not move the
  // sequence.
  Random::InitState(kLongWaveSeed);
  gm->Spawn();
  Transform* root = gm->prevWaveCenter.get();
  ASSERT_GE(root->childCount(), 51) << "the seed no longer gives a long wave";
  Block* item50 = root->GetChild(50)->gameObject()->GetComponent<Block>();
  // The seed also has to make item 50 a block, since a laser there would have no hit points to
  // check.
  ASSERT_NE(item50, nullptr);
  // 60 + 0.1 * 50 = 65 and 80 + 5 = 85. An item this late in a wave shows the growth by index
  // clearly.
  EXPECT_GE(item50->hp, Amount(65));
  EXPECT_LE(item50->hp, Amount(85));
}

TEST_F(WaveTest, TheFourthWaveAndEveryFifthAfterItIsABoss) {
  MakeGameManager();
  AddBossLayout();
  // The first frame starts wave 1. In the loop, emptying the list lets the following frame start
  // the next wave, so each pass sees exactly one.
  world.Frame();
  ASSERT_EQ(gm->waveNum, 1);
  std::vector<int> bosses;
  for (int wave = 1; wave <= 15; ++wave) {
    ASSERT_EQ(gm->waveNum, wave);
    // Normal roots carry a MoveDown and boss layouts do not, which is how the two are told apart
    // here.
    const bool boss = gm->prevWaveCenter->gameObject()->GetComponent<MoveDown>() == nullptr;
    if (boss) bosses.push_back(wave);
    // Checked in normal waves too, so the bar has to be hidden again in the wave after a boss.
    EXPECT_EQ(bossBar->activeSelf(), boss) << "wave " << wave;
    gm->DestroyAllBlocks();
    world.Frame();
  }
  EXPECT_EQ(bosses, (std::vector<int>{4, 9, 14}));
}

TEST_F(WaveTest, ABossWaveListsTheLayoutsActiveBlocksAndHandsItToTheBar) {
  MakeIdleGameManager();
  gm->averageHp = 100;
  gm->BossWave();
  EXPECT_TRUE(bossBar->activeSelf());
  // The bar's holder and the manager's last root must be the same object.
  GameObject* layout = bossProgression->bossHolder.get();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(gm->prevWaveCenter.get(), layout->transform());
  EXPECT_EQ(layout->transform()->position(), Vector3(0, 8, 0));
  EXPECT_EQ(layout->GetComponent<MoveDown>(), nullptr);
  ASSERT_EQ(gm->blocks.size(), 2u) << "the inactive block is not listed";
  for (const Ref<GameObject>& entry : gm->blocks) {
    EXPECT_TRUE(entry->activeSelf());
    const Amount hp = entry->GetComponent<Block>()->hp;
    // The boss blocks draw from the same 0.6 to 0.8 of the average as the first items of a normal
    // wave.
    EXPECT_GE(hp, Amount(60));
    EXPECT_LE(hp, Amount(80));
  }
}

TEST_F(WaveTest, MissingTemplatesOrBarLeaveTheirPartOut) {
  MakeIdleGameManager();
  gm->averageHp = 100;
  // About 4 items in 100 are lasers, so ten waves of 39 or more would normally hold around 16.
  // Finding none shows that the absent template is respected. The children must then all be listed
  // blocks.
  gm->laser = nullptr;
  for (int wave = 0; wave < 10; ++wave) {
    gm->Spawn();
    EXPECT_EQ(static_cast<int>(gm->blocks.size()), gm->prevWaveCenter->childCount());
    EXPECT_EQ(gm->prevWaveCenter->gameObject()->GetComponentInChildren<Laser>(), nullptr);
    ClearWave();
  }

  // Without the bar the boss wave is still built, and its two active blocks are listed as usual.
  gm->bossProgress = nullptr;
  gm->BossWave();
  EXPECT_EQ(gm->blocks.size(), 2u);
  ClearWave();

  // A missing layout makes BossWave do nothing: it adds no block to the list that ClearWave
  // emptied, and the last root stays as it was.
  gm->blockMaps = {nullptr};
  const Ref<Transform> previous = gm->prevWaveCenter;
  gm->BossWave();
  EXPECT_TRUE(gm->blocks.empty());
  EXPECT_EQ(gm->prevWaveCenter.get(), previous.get());
}

// A wave is due when the list is empty or when the last root has dropped below -5. The comparison
// is strict, so both sides of -5 are tried.
TEST_F(WaveTest, TheNextWaveWaitsForTheLastRootToPassMinusFive) {
  MakeGameManager();
  world.Frame();
  ASSERT_EQ(gm->waveNum, 1);
  Transform* root = gm->prevWaveCenter.get();
  root->gameObject()->GetComponent<MoveDown>()->SetEnabled(false);  // held where the test puts it

  root->SetPosition(Vector3(0, -5, 0));
  world.Frame();
  EXPECT_EQ(gm->waveNum, 1) << "at -5 exactly the wave still holds";
  root->SetPosition(Vector3(0, -5.01f, 0));
  world.Frame();
  EXPECT_EQ(gm->waveNum, 2);

  // A listed wave whose root is gone holds the next wave until its blocks are gone.
  Destroy(gm->prevWaveCenter->gameObject());
  // Destroying the root does not shorten the list: its entries still count. With no root left to
  // measure, only an empty list can open the gate.
  world.RunFrames(2);
  EXPECT_FALSE(gm->blocks.empty());
  EXPECT_EQ(gm->waveNum, 2);
  // Now the list is empty, and that alone is enough to start the wave.
  gm->blocks.clear();
  world.Frame();
  EXPECT_EQ(gm->waveNum, 3);
}

TEST_F(WaveTest, LasersDoNotHoldTheNextWave) {
  MakeIdleGameManager();
  gm->averageHp = 10;
  // Build waves until one has a laser on it.
  Transform* root = nullptr;
  // About four waves in five hold a laser, so twenty attempts are ample. A wave without one is
  // cleared before the next try.
  for (int attempt = 0; attempt < 20 && !root; ++attempt) {
    gm->Spawn();
    if (gm->prevWaveCenter->gameObject()->GetComponentInChildren<Laser>()) {
      root = gm->prevWaveCenter.get();
    } else {
      ClearWave();
    }
  }
  ASSERT_NE(root, nullptr);
  // Keeps hold of the old root, because StartNewWave replaces prevWaveCenter with the new one.
  Ref<GameObject> oldRoot = root->gameObject();
  gm->DestroyAllBlocks();
  EXPECT_TRUE(gm->blocks.empty());
  const int before = gm->waveNum;
  // The gate looks at the list of blocks, not at the root's children. The lasers left up there
  // therefore do not matter.
  gm->StartNewWave();
  EXPECT_EQ(gm->waveNum, before + 1) << "the old root is still at y = 8 with its lasers";
  EXPECT_TRUE(Alive(oldRoot));
  EXPECT_NE(oldRoot->GetComponentInChildren<Laser>(), nullptr);
}

TEST_F(WaveTest, DestroyAllBlocksBurstsEveryListedBlockWithoutPaying) {
  MakeIdleGameManager();
  gm->DestroyAllBlocks();  // an empty list: nothing happens
  world.Frame();
  EXPECT_TRUE(FindObjectsOfType<ParticleSystem>().empty());

  gm->averageHp = 50;
  gm->Spawn();
  world.Frame();  // the blocks start
  // Counted before the empty entry is added below, since that entry must not produce a burst.
  const size_t listed = gm->blocks.size();
  const Amount money = stats->money;
  // Called from the scene's controls, inside a frame.
  InFrame([&] {
    gm->blocks.emplace_back(nullptr);  // an entry already gone is skipped
    gm->DestroyAllBlocks();
    EXPECT_TRUE(gm->blocks.empty());
  });
  EXPECT_EQ(FindObjectsOfType<ParticleSystem>().size(), listed);
  for (ParticleSystem* burst : FindObjectsOfType<ParticleSystem>()) EXPECT_EQ(burst->startColor, kStart);
  EXPECT_EQ(FindObjectsOfType<Block>().size(), 0u);
  // Unlike a kill by ball, beam or tap, this removal leaves the counter alone.
  EXPECT_EQ(levelBar->destroyedBlocks, 0);
  EXPECT_EQ(stats->money, money);
  // The emptied root pays its wave-clear bonus on the next frame (75 at level 0).
  world.Frame();
  EXPECT_EQ(stats->money, money + Amount(75));
}

TEST_F(WaveTest, AfterDestroyAllBlocksTheNextFrameStartsAWave) {
  MakeGameManager();
  world.Frame();
  ASSERT_EQ(gm->waveNum, 1);
  // A second frame changes nothing while blocks are listed and the root is high up. The step to
  // wave 2 below is thus due to DestroyAllBlocks.
  world.Frame();
  EXPECT_EQ(gm->waveNum, 1);
  gm->DestroyAllBlocks();
  world.Frame();
  EXPECT_EQ(gm->waveNum, 2);
}

TEST_F(WaveTest, StartUpSetsTheFrameRateAndABackgroundAndStartsAtOnceAfterTheFirstLaunch) {
  MakeGameManager();
  world.Frame();
  EXPECT_EQ(Time::targetFrameRate(), 300);
  const SpriteRef shown = gm->bg->GetComponent<SpriteRenderer>()->sprite;
  // Which of the two is shown is left to chance, so either is accepted.
  EXPECT_TRUE(shown == bgA || shown == bgB);
  EXPECT_FALSE(gm->firstLaunch);
  EXPECT_FALSE(tutorial->activeSelf());
  EXPECT_EQ(gm->waveNum, 1);
}

class FirstStartTest : public WaveTest {
 protected:
  void SetUp() override {
    // Set ahead of the base SetUp, which prepares the stored preferences: the test then begins
    // without the FIRST_LAUNCH key.
    firstStart = true;
    WaveTest::SetUp();
  }
};

TEST_F(FirstStartTest, TheTutorialHoldsWavesForEightSecondsOfGameTime) {
  ASSERT_FALSE(PlayerPrefs::HasKey("FIRST_LAUNCH"));
  MakeGameManager();
  world.Frame();
  // The key is written on the very first frame, not when the tutorial ends, so a game closed
  // during the tutorial does not show it again.
  EXPECT_EQ(PlayerPrefs::GetInt("FIRST_LAUNCH"), 1);
  EXPECT_TRUE(tutorial->activeSelf());
  EXPECT_TRUE(gm->firstLaunch);

  // Stopped time does not count.
  Time::SetTimeScale(0);
  // Many frames pass with no game time. A wait counted in frames could run out here.
  world.RunFrames(600);
  Time::SetTimeScale(1);
  // 7.9 s lies just before the end of the wait, and the 0.2 s further down brings it to 8.1. When
  // it ends, the tutorial is hidden and the first wave starts without further delay.
  world.RunGameSeconds(7.9);
  EXPECT_EQ(gm->waveNum, 0);
  EXPECT_TRUE(tutorial->activeSelf());
  world.RunGameSeconds(0.2);
  EXPECT_FALSE(tutorial->activeSelf());
  EXPECT_FALSE(gm->firstLaunch);
  EXPECT_EQ(gm->waveNum, 1);
}

TEST_F(WaveTest, BoostersCountDownInGameTimeWithoutAFloor) {
  MakeGameManager();
  world.Frame();
  gm->boostTime = 1;
  gm->tapBoostTime = 0.5f;
  world.RunGameSeconds(2);
  // 1 - 2 = -1 and 0.5 - 2 = -1.5. Code that asks whether a boost is running has to treat negative
  // values as off.
  EXPECT_NEAR(gm->boostTime, -1, 0.05f);
  EXPECT_NEAR(gm->tapBoostTime, -1.5f, 0.05f);
  const float frozen = gm->boostTime;
  Time::SetTimeScale(0);
  world.RunFrames(30);
  EXPECT_EQ(gm->boostTime, frozen);
  // The time scale is global, so it is set back before the test ends.
  Time::SetTimeScale(1);
}

TEST_F(WaveTest, PauseHoldsWavesAndRecallsTheBallsOnlyWhenPausing) {
  GameObject* cannon = GameObject::Create("Cannon");
  Player* player = cannon->AddComponent<Player>();
  // A disabled player does not change its own timer. The 5 set below can then only change through
  // the recall.
  player->SetEnabled(false);
  MakeGameManager();
  world.RunGameSeconds(0.5);
  Transform* root = gm->prevWaveCenter.get();

  player->ballReturnTimer = 5;
  gm->Pause(true);
  EXPECT_TRUE(gm->isPaused);
  EXPECT_EQ(player->ballReturnTimer, 0) << "the recall ran";
  const float y = root->position().y;
  world.RunGameSeconds(1);
  EXPECT_EQ(root->position().y, y);

  player->ballReturnTimer = 5;
  gm->Pause(false);
  EXPECT_FALSE(gm->isPaused);
  // Resuming leaves the marker at 5, so no recall ran. The wave then moves on from where it was
  // held.
  EXPECT_EQ(player->ballReturnTimer, 5);
  world.RunGameSeconds(0.5);
  EXPECT_LT(root->position().y, y);
}

class FadeTest : public WaveTest {
 protected:
  /// Runs the fade to its end; returns the picture shown afterwards.
  SpriteRef Fade() {
    // The fade runs over many frames, and 150 leave room for it to go down and come back. The grey
    // of 80/255 must hold throughout, with only the alpha moving.
    gm->ChangeBg();
    float lowest = 1;
    for (int frame = 0; frame < 150; ++frame) {
      world.Frame();
      const Color tint = renderer()->color;
      EXPECT_FLOAT_EQ(tint.r, 80.0f / 255.0f);
      EXPECT_FLOAT_EQ(tint.g, 80.0f / 255.0f);
      EXPECT_FLOAT_EQ(tint.b, 80.0f / 255.0f);
      lowest = std::min(lowest, tint.a);
    }
    // The limits are inequalities because a step may carry the alpha slightly past 0 or 1.
    EXPECT_LE(lowest, 0.0f);
    EXPECT_GE(renderer()->color.a, 1.0f);
    return renderer()->sprite;
  }
  SpriteRenderer* renderer() { return gm->bg->GetComponent<SpriteRenderer>(); }
};

TEST_F(FadeTest, NeverShowsTheSamePictureTwiceInARow) {
  MakeGameManager();
  // A third picture gives the draw a real choice. With two, each fade could only swap them. It is
  // added before the first frame, which picks the opening picture.
  gm->bgs.push_back(Sprite::Make("night", SpriteShape::Box));
  world.Frame();
  SpriteRef previous = renderer()->sprite;
  for (int fade = 0; fade < 8; ++fade) {
    SpriteRef next = Fade();
    // Pictures are told apart by name, so two sprites with the same name count as the same
    // picture.
    EXPECT_NE(next->name, previous->name);
    previous = next;
  }
}

TEST_F(FadeTest, KeepsThePictureWhenNoOtherNameIsThere) {
  MakeGameManager();
  // Two different sprites that share a name, so there is nothing else to change to.
  gm->bgs = {bgA, Sprite::Make("sky", SpriteShape::Circle)};
  world.Frame();
  const std::string before = renderer()->sprite->name;
  // The fade still runs down and up again and ends with the same name. The search for another
  // picture must therefore give up rather than go on drawing.
  EXPECT_EQ(Fade()->name, before);
  // The routine has ended: the tint no longer changes.
  const float alpha = renderer()->color.a;
  world.RunFrames(10);
  EXPECT_EQ(renderer()->color.a, alpha);
}

}  // namespace
}  // namespace play_test

// The laser pick-up and its beam; boss blocks with multipliers and the boss
// hit-point bar with its one-per-run quest count.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "play/player.h"
#include "play_fixture.h"

namespace play_test {
namespace {

// Steps a small world frame by frame to watch a laser beam grow, shrink and hit blocks, and to
// watch a boss bar empty. Beam tests touch the pick-up by calling OnTriggerEnter2D directly, or
// add a physics world where real contacts matter; RunBeam then records the beam's length until it
// goes idle. Boss tests start a wave through StartBoss, damage the listed blocks inside a frame
// and compare the bar's fill with the quest's progression. Both fixtures disable the GameManager,
// so a wave comes when a test calls for it.
class LaserTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    MakeGameManager();
    gm->SetEnabled(false);
    GameObject* ballObject = GameObject::Create("Ball");
    ballObject->tag = "Ball";
    ballObject->transform()->localPosition = Vector3(20, 20, 0);  // away from the beams
    ball = ballObject->AddComponent<CircleCollider2D>();
    GameObject* wallObject = GameObject::Create("Wall");
    wallObject->transform()->localPosition = Vector3(-20, 20, 0);
    wall = wallObject->AddComponent<BoxCollider2D>();
  }

  /// A started laser pick-up at a world position, scaled as in a wave.
  Laser* MakeLaser(Vector3 position, bool vertical) {
    GameObject* object = Instantiate(laserTemplate, position);
    object->transform()->localScale = Vector3(0.2f, 0.2f, 0.2f);
    Laser* laser = object->GetComponent<Laser>();
    // Set before the frame below, in which the new pick-up starts, so that it starts with its
    // direction known.
    laser->isVertical = vertical;
    world.Frame();
    return laser;
  }

  /// Half-lengths of the beam, frame by frame, until it is idle again.
  std::vector<float> RunBeam(Laser* laser) {
    // The first entry is the length before any frame has run, so a beam of N frames gives N + 1
    // entries. The limit of 60 frames ends the loop even if the beam never goes idle.
    std::vector<float> lengths;
    lengths.push_back(laser->lineLength);
    for (int frame = 0; frame < 60 && laser->inUsage; ++frame) {
      world.Frame();
      lengths.push_back(laser->lineLength);
    }
    return lengths;
  }

  CircleCollider2D* ball = nullptr;
  BoxCollider2D* wall = nullptr;
};

// Expected line ends and collider scale for a pick-up at (1, 2) with a half-length of 3.
struct BeamCase {
  bool vertical;
  Vector3 from;
  Vector3 to;
  Vector3 colliderScale;
};

std::ostream& operator<<(std::ostream& out, const BeamCase& c) {
  return out << (c.vertical ? "vertical" : "horizontal");
}

class BeamGeometryTest : public LaserTest, public ::testing::WithParamInterface<BeamCase> {};

TEST_P(BeamGeometryTest, DrawsAndScalesTheBeamAroundThePickUp) {
  const BeamCase& c = GetParam();
  Laser* laser = MakeLaser(Vector3(1, 2, 0), c.vertical);
  // Set by hand while no beam runs: the next frame must place the line and the collider from
  // lineLength alone.
  laser->lineLength = 3;
  world.Frame();
  EXPECT_EQ(laser->lineRenderer->GetPosition(0), c.from);
  EXPECT_EQ(laser->lineRenderer->GetPosition(1), c.to);
  EXPECT_EQ(laser->collider->transform()->localScale, c.colliderScale);
}

INSTANTIATE_TEST_SUITE_P(Directions, BeamGeometryTest,
                         ::testing::Values(BeamCase{false, {-2, 2, 0}, {4, 2, 0}, {120, 1, 1}},
                                           BeamCase{true, {1, -1, 0}, {1, 5, 0}, {1, 120, 1}}));

TEST_F(LaserTest, TakesAPaletteColourAtStartUp) {
  Laser* laser = MakeLaser(Vector3::zero(), false);
  EXPECT_EQ(laser->lineRenderer->startColor, kStart);
  EXPECT_EQ(laser->lineRenderer->endColor, kStart);
  EXPECT_EQ(laser->sp1->color, kStart);
  EXPECT_EQ(laser->sp2->color, kStart);
  EXPECT_EQ(laser->lineLength, 0);
  EXPECT_FALSE(laser->inUsage);
}

TEST_F(LaserTest, ABallFiresOneShortBeamThatGrowsPastSevenAndShrinksToNothing) {
  Laser* laser = MakeLaser(Vector3::zero(), false);
  laser->OnTriggerEnter2D(wall);
  EXPECT_FALSE(laser->inUsage) << "only balls fire the beam";

  laser->OnTriggerEnter2D(ball);
  ASSERT_TRUE(laser->inUsage);
  std::vector<float> lengths = RunBeam(laser);
  // A second touch while the beam runs is ignored.
  EXPECT_FALSE(laser->inUsage);
  EXPECT_EQ(lengths.back(), 0);

  const auto peak = std::max_element(lengths.begin(), lengths.end());
  EXPECT_GT(*peak, 7.0f);
  // One frame adds at most 80 / 60 = 1.33 units, so a beam that turns round once it is past 7
  // peaks at 8.33 or less.
  EXPECT_LE(*peak, 7.0f + 80.0f / 60.0f + 1e-4f);
  EXPECT_TRUE(std::is_sorted(lengths.begin(), peak + 1)) << "grows";
  // The last shrink step may overshoot just below zero before the beam is put at 0.
  EXPECT_TRUE(std::is_sorted(peak, lengths.end() - 1, std::greater<float>())) << "then shrinks";
  EXPECT_GT(lengths[lengths.size() - 2], -80.0f / 60.0f);
  // About 0.18 s at 60 frames per second.
  EXPECT_GE(lengths.size(), 11u);
  // With the starting entry taken off, 11 to 14 entries mean 10 to 13 frames, or 0.17 to 0.22 s.
  EXPECT_LE(lengths.size(), 14u);
}

TEST_F(LaserTest, ATouchDuringTheBeamStartsNoSecondBeam) {
  Laser* laser = MakeLaser(Vector3::zero(), true);
  laser->OnTriggerEnter2D(ball);
  const size_t single = RunBeam(laser).size();

  laser->OnTriggerEnter2D(ball);
  world.RunFrames(3);
  laser->OnTriggerEnter2D(ball);
  const size_t rest = RunBeam(laser).size();
  // Both runs count one starting entry. If a full beam takes 12 frames, single is 13; after 3
  // frames 9 remain, rest is 10, and 3 + 10 = 13. A restart would make rest larger.
  EXPECT_EQ(3 + rest, single) << "the beam neither restarted nor ran longer";

  // Once idle, the next touch fires again.
  laser->OnTriggerEnter2D(ball);
  EXPECT_TRUE(laser->inUsage);
}

TEST_F(LaserTest, TheBeamHitsEveryBlockItSweepsOnce) {
  world.AddSystem<PhysicsWorld2D>();
  // A beam hit costs a block the ball damage: 20 - 3 = 17 after the first beam and 14 after the
  // second. The beam overlaps a block for several frames, so counting a hit per frame would go far
  // lower.
  stats->ballDamage = Amount(3);
  Block* left = SpawnBlock(20, Vector3(-2, 0, 0));
  Block* right = SpawnBlock(20, Vector3(2.5f, 0, 0));
  // Within the beam's reach but 2 units off its line, so it must keep all its hit points.
  Block* above = SpawnBlock(20, Vector3(0, 2, 0));
  Laser* laser = MakeLaser(Vector3::zero(), false);
  laser->OnTriggerEnter2D(ball);
  RunBeam(laser);
  world.RunFrames(2);
  EXPECT_EQ(left->hp, Amount(17));
  EXPECT_EQ(right->hp, Amount(17));
  EXPECT_EQ(above->hp, Amount(20));
  // A later beam hits the same blocks again.
  laser->OnTriggerEnter2D(ball);
  RunBeam(laser);
  world.RunFrames(2);
  EXPECT_EQ(left->hp, Amount(14));
}

TEST_F(LaserTest, ABallFlyingThroughThePickUpFiresIt) {
  world.AddSystem<PhysicsWorld2D>();
  Laser* laser = MakeLaser(Vector3(0, 1.5f, 0), false);
  ball->gameObject()->transform()->localPosition = Vector3::zero();
  Rigidbody2D* body = ball->gameObject()->AddComponent<Rigidbody2D>();
  ball->gameObject()->transform()->localScale = Vector3(0.2f, 0.2f, 0.2f);
  body->SetGravityScale(0);
  // At 6 units per second the 1.5 units to the pick-up take about 15 frames, well inside the 40
  // allowed. The loop stops at the first frame in use, because the beam would be idle again before
  // the 40 frames are over.
  body->SetVelocity(Vector2(0, 6));
  bool fired = false;
  for (int frame = 0; frame < 40 && !fired; ++frame) {
    world.Frame();
    fired = laser->inUsage;
  }
  EXPECT_TRUE(fired);
}

// --- bosses ----------------------------------------------------------------

class BossTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    MakeGameManager();
    gm->SetEnabled(false);
    destroyBoss = AddQuest(Level::Type::destroyBoss);
  }
  /// A boss wave whose listed blocks get exactly `hp` each before they start.
  std::vector<Block*> StartBoss(int64_t hp, int32_t multiplier = 1) {
    // The layout has to be in place before BossWave, which builds the wave from it. Its third
    // block is inactive and is not listed, so two parts come back.
    AddBossLayout(multiplier);
    gm->BossWave();
    std::vector<Block*> parts;
    for (const Ref<GameObject>& entry : gm->blocks) {
      Block* block = entry->GetComponent<Block>();
      // No frame has run since the wave was made, so a BossModifier later multiplies this value
      // and not the one the wave gave.
      block->hp = Amount(hp);
      parts.push_back(block);
    }
    return parts;
  }
  float fill() const { return bossProgression->fillImage->fillAmount(); }

  Level* destroyBoss = nullptr;
};

TEST_F(BossTest, AModifierMultipliesTheBlockOnceItHasStarted) {
  std::vector<Block*> parts = StartBoss(40, 5);
  ASSERT_EQ(parts.size(), 2u);
  Block* boss = parts[1];
  ASSERT_NE(boss->GetComponent<BossModifier>(), nullptr);
  world.RunFrames(2);
  EXPECT_EQ(boss->hp, Amount(200));
  EXPECT_EQ(boss->maxHp, Amount(200));
  EXPECT_EQ(boss->hpText->text, "200");
  // The label got its size at 40 hit points, before the modifier made them 200. The hit below
  // leaves 199, which is still 100 or more and brings kFont3.
  EXPECT_EQ(boss->hpText->fontSize, kFont2) << "the font waits for the next hit";
  EXPECT_EQ(parts[0]->hp, Amount(40));
  boss->HitByBallDamage(Amount(1));
  EXPECT_EQ(boss->hpText->fontSize, kFont3);
}

TEST_F(BossTest, TheBarShowsTheShareOfHitPointsLeft) {
  std::vector<Block*> parts = StartBoss(100);
  EXPECT_EQ(fill(), 1.0f) << "showing the bar fills it";
  // Long enough for the bar to collect the blocks and add up their hit points, 100 + 100 = 200.
  world.RunGameSeconds(0.2);
  EXPECT_EQ(bossProgression->allHp, 200.0f);
  EXPECT_EQ(fill(), 1.0f);
  EXPECT_EQ(bossProgression->blocks.size(), 2u);

  InFrame([&] { parts[0]->HitByBallDamage(Amount(120)); });  // to -20: overkill lowers the sum
  world.RunFrames(3);  // the block is gone, its last hit points stay
  // The lost block still counts with -20, so the bar shows (-20 + 100) / 200 = 0.4 and not 0.5.
  EXPECT_FLOAT_EQ(fill(), 0.4f);
  EXPECT_EQ(destroyBoss->progression, 0);
}

TEST_F(BossTest, ABlockLostAtTheBottomKeepsTheBarAboveZero) {
  std::vector<Block*> parts = StartBoss(100);
  world.RunGameSeconds(0.2);
  InFrame([&] {
    // Reaching the bottom removes the block without taking its hit points, so its 100 stay in the
    // sum: (100 + 0) / 200 = 0.5. A bar that never empties leaves the quest uncounted.
    parts[0]->HitBottom();
    parts[1]->HitByBallDamage(Amount(100));
  });
  world.RunFrames(3);
  EXPECT_FLOAT_EQ(fill(), 0.5f);
  EXPECT_EQ(destroyBoss->progression, 0);
}

TEST_F(BossTest, OnlyTheFirstFallenBossOfTheRunCounts) {
  std::vector<Block*> parts = StartBoss(100);
  world.RunGameSeconds(0.2);
  InFrame([&] {
    for (Block* part : parts) part->HitByBallDamage(Amount(100));
  });
  world.RunFrames(3);
  EXPECT_LT(fill(), 0.01f);
  EXPECT_EQ(destroyBoss->progression, 1);

  // The next normal wave hides the bar; the next boss shows it again.
  gm->blocks.clear();
  gm->Spawn();
  EXPECT_FALSE(bossBar->activeSelf());
  // StartBoss takes over whatever is listed, so the list is emptied to keep blocks of the normal
  // wave out of parts.
  gm->blocks.clear();
  parts = StartBoss(100);
  EXPECT_EQ(fill(), 1.0f);
  world.Frame();
  EXPECT_LT(fill(), 0.01f) << "until the new collection the bar shows the previous boss";
  world.RunGameSeconds(0.2);
  EXPECT_EQ(fill(), 1.0f);
  InFrame([&] {
    for (Block* part : parts) part->HitByBallDamage(Amount(100));
  });
  world.RunFrames(3);
  EXPECT_LT(fill(), 0.01f);
  // Still 1: the second boss emptied the bar too, but the run had already counted one.
  EXPECT_EQ(destroyBoss->progression, 1);
}

TEST_F(BossTest, NothingCountsBeforeTheFirstCollection) {
  bossBar->SetActive(true);  // shown without a boss: nothing to collect
  // Far longer than the 0.2 s that suffices for a collection elsewhere; a sum of zero with no
  // blocks must not pass for a fallen boss.
  world.RunGameSeconds(1);
  EXPECT_EQ(destroyBoss->progression, 0);
  EXPECT_FALSE(bossProgression->questCounted);
}

}  // namespace
}  // namespace play_test

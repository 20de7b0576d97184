// Blocks: what ball, beam and tap hits pay and take, destruction and its
// counting, the bottom penalty, labels, colours and the hit pulse; and the
// wave mover: entry and block speeds, pause, removal and the wave-clear bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "play/ball.h"
#include "play/player.h"
#include "play_fixture.h"

namespace play_test {
namespace {

// Sets up blocks without a running game: the manager and the player exist because blocks read and
// write their fields, but both are disabled so that neither acts on its own. PlayFixture::SetUp
// has to run before the manager is made.
class BlockTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    MakeGameManager();
    // No waves of its own: the tests place their blocks.
    gm->SetEnabled(false);
    GameObject* cannon = GameObject::Create("Cannon");
    player = cannon->AddComponent<Player>();
    player->SetEnabled(false);
  }

  /// Money paid since `before`.
  Amount PaidSince(Amount before) const { return stats->money - before; }
  /// True while `block` is on the live list.
  bool Listed(const Block* block) const {
    // The live list holds references to game objects, not blocks, so the block is matched through
    // its object.
    return std::any_of(gm->blocks.begin(), gm->blocks.end(),
                       [&](const Ref<GameObject>& b) { return b.get() == block->gameObject(); });
  }

  // The pulse is worked out in floating point, so x and y get a small tolerance. z takes no part
  // in the pulse and must match exactly.
  static void ExpectScale(const GameObject* object, Vector3 expected) {
    const Vector3 scale = object->transform()->localScale;
    EXPECT_NEAR(scale.x, expected.x, 1e-6f);
    EXPECT_NEAR(scale.y, expected.y, 1e-6f);
    EXPECT_EQ(scale.z, expected.z);
  }

  Player* player = nullptr;
};

// One ball hit and its outcome. paid is the money gained by the hit and left the hit points
// afterwards, which may be negative when the hit is larger than what the block had.
struct BallCase {
  int64_t hp;
  int64_t damage;
  bool boosted;
  int64_t paid;
  int64_t left;
};

std::ostream& operator<<(std::ostream& out, const BallCase& c) {
  return out << c.hp << " hp, damage " << c.damage << (c.boosted ? " boosted" : "") << " -> pays " << c.paid
             << ", keeps " << c.left;
}

class BallHitTest : public BlockTest, public ::testing::WithParamInterface<BallCase> {};

TEST_P(BallHitTest, PaysTheDamageDealtAndDoublesItWhileBoosted) {
  const BallCase& c = GetParam();
  Level* destroyQuest = AddQuest(Level::Type::destroyBlock);
  Block* block = SpawnBlock(c.hp);
  Ref<GameObject> object = block->gameObject();
  gm->boostTime = c.boosted ? 30.0f : -3.0f;
  const Amount before = stats->money;

  // The block can still be read inside the callback even when the hit has ended it, so payment and
  // hit points are checked here. After the frame the block may be gone, and only the reference
  // held in object may be asked.
  InFrame([&] {
    block->HitByBallDamage(Amount(c.damage));
    EXPECT_EQ(PaidSince(before), Amount(c.paid));
    EXPECT_EQ(block->hp, Amount(c.left));
  });

  const bool destroyed = c.left <= 0;
  EXPECT_EQ(Alive(object), !destroyed);
  EXPECT_EQ(gm->blocks.size(), destroyed ? 0u : 1u);
  EXPECT_EQ(levelBar->destroyedBlocks, destroyed ? 1 : 0);
  EXPECT_EQ(destroyQuest->progression, destroyed ? 1 : 0);
  EXPECT_EQ(FindObjectsOfType<ParticleSystem>().size(), destroyed ? 1u : 0u);
}

// Unboosted, a hit pays no more than the block had: 10 damage on 5 hp pays 5 and leaves -5.
// Boosted, the damage doubles to 20 and the payment is twice that, so 25 hp pays 40 and keeps 5.
// The last case pays the same 40 with 15 hp left to take.
INSTANTIATE_TEST_SUITE_P(Hits, BallHitTest,
                         ::testing::Values(BallCase{25, 10, false, 10, 15}, BallCase{25, 10, true, 40, 5},
                                           BallCase{5, 10, false, 5, -5}, BallCase{10, 10, false, 10, 0},
                                           BallCase{15, 10, true, 40, -5}));

// Every hit is told with what it took off, the block's colour and size, and
// whether it ended the block: the effects on screen show exactly that.
TEST_F(BlockTest, EveryHitTellsItsDamageColourAndSize) {
  // told is the damage after any boost and is not cut to the hit points left: a boosted ball tells
  // 2 x 10 = 20, a boosted tap 5 x 4 = 20, and 10 damage on 5 hp still tells 10.
  struct Case {
    const char* name;
    int64_t hp;
    int64_t damage;  // ball, tap or beam damage
    bool boosted;
    int hit;  // 0 ball, 1 tap, 2 beam
    int64_t told;
    bool destroyed;
  };
  const Case cases[] = {
      {"ball", 25, 10, false, 0, 10, false},       {"boosted ball", 25, 10, true, 0, 20, false},
      {"finishing ball", 5, 10, false, 0, 10, true}, {"tap", 100, 4, false, 1, 4, false},
      {"boosted tap", 100, 4, true, 1, 20, false},  {"beam", 8, 3, false, 2, 3, false},
      {"finishing beam", 3, 7, false, 2, 7, true},
  };
  for (const Case& c : cases) {
    std::vector<Block::Strike> told;
    // The event is shared by all blocks, while told belongs to one round of the loop. The token
    // has to be removed before the round ends, or the listener would write to a vector that no
    // longer exists.
    const EventToken token = Block::onStrike.Add([&](const Block::Strike& s) { told.push_back(s); });
    // Each boost is switched on just for its own kind of hit, so a tap that wrongly used the ball
    // boost, or the other way round, would show up.
    gm->boostTime = c.hit == 0 && c.boosted ? 30.0f : -3.0f;
    gm->tapBoostTime = c.hit == 1 && c.boosted ? 10.0f : 0.0f;
    stats->tapDamage = Amount(c.damage);
    stats->ballDamage = Amount(c.damage);
    Block* block = SpawnBlock(c.hp, Vector3(1, 2, 0));
    // The block is 2 by 0.5, four times as wide as high, which the check against 3.9 relies on.
    // baseScale is set along with the scale because the hit pulse settles back on it.
    block->transform()->localScale = Vector3(2, 0.5f, 1);
    block->baseScale = block->transform()->localScale;
    // Read before the hit, since a hit that the block survives fades its colour. A block without a
    // sprite renderer falls back to startColor.
    const Color colour = block->sr ? block->sr->color : block->startColor;
    InFrame([&] {
      if (c.hit == 0) block->HitByBallDamage(Amount(c.damage));
      if (c.hit == 1) block->OnMouseDown();
      if (c.hit == 2) block->HitByLaser();
    });
    Block::onStrike.Remove(token);
    ASSERT_EQ(told.size(), 1u) << c.name;
    EXPECT_EQ(told[0].damage, Amount(c.told)) << c.name;
    EXPECT_EQ(told[0].destroyed, c.destroyed) << c.name;
    EXPECT_FLOAT_EQ(told[0].position.x, 1) << c.name;
    EXPECT_EQ(told[0].colour, colour) << c.name << ": the colour it had when hit";
    EXPECT_GT(told[0].size.x, 3.9f * told[0].size.y) << c.name << ": a wide block is told wide";
    // Clears the survivor away before the next round. The listener is already removed, so this
    // burst is not recorded as a strike.
    if (!c.destroyed) InFrame([&] { block->DestroyBlock(); });
  }
}

TEST_F(BlockTest, ABallHitArrivesThroughThePhysicsContact) {
  world.AddSystem<PhysicsWorld2D>();
  Block* block = SpawnBlock(25, Vector3(0, 2, 0));
  GameObject* ballObject = GameObject::Create("Ball");
  ballObject->tag = "Ball";
  ballObject->transform()->localPosition = Vector3(0, 0, 0);
  ballObject->transform()->localScale = Vector3(0.3f, 0.3f, 0.3f);
  ballObject->AddComponent<CircleCollider2D>();
  Rigidbody2D* body = ballObject->AddComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  // At 8 units per second the ball covers up to 4 units in the half second, enough to meet the
  // block 2 units above. Gravity is off to keep the path straight. The hit points left, 15, show
  // that one contact dealt its damage once.
  body->SetVelocity(Vector2(0, 8));
  ballObject->AddComponent<Ball>()->damage = Amount(10);
  const Amount before = stats->money;
  world.RunGameSeconds(0.5);
  EXPECT_EQ(block->hp, Amount(15));
  EXPECT_EQ(PaidSince(before), Amount(10));
}

TEST_F(BlockTest, TheBeamDealsTheWholeUpgradeDamageAndCountsItsKills) {
  Level* laserQuest = AddQuest(Level::Type::laserDestroy);
  Level* destroyQuest = AddQuest(Level::Type::destroyBlock);
  // The beam drops the fraction: 3.7 deals 3, so 8 hp becomes 5 and 3 is paid. The second pass
  // deals 7 to the remaining 5, pays just those 5, and counts the kill for the laser quest as well
  // as the general one.
  stats->ballDamage = Amount::Parse("3.7");
  Block* block = SpawnBlock(8);
  Amount before = stats->money;
  block->HitByLaser();
  EXPECT_EQ(PaidSince(before), Amount(3));
  EXPECT_EQ(block->hp, Amount(5));
  EXPECT_EQ(laserQuest->progression, 0);

  stats->ballDamage = Amount(7);
  before = stats->money;
  InFrame([&] { block->HitByLaser(); });
  EXPECT_EQ(PaidSince(before), Amount(5));
  EXPECT_EQ(laserQuest->progression, 1);
  EXPECT_EQ(destroyQuest->progression, 1);
  EXPECT_EQ(levelBar->destroyedBlocks, 1);
}

TEST_F(BlockTest, ABlockAlreadyBurstThisFrameTakesNoFurtherHit) {
  Block* block = SpawnBlock(5);
  Amount before;
  InFrame([&] {
    block->HitByBallDamage(Amount(10));
    // Taken after the first hit, which has paid and left the block at -5. A payment limited to the
    // hit points left would be negative from here on, so the ball, the beam and the tap must all
    // be turned away.
    before = stats->money;
    block->HitByBallDamage(Amount(10));
    block->HitByLaser();
    block->OnMouseDown();
  });
  EXPECT_EQ(stats->money, before) << "a second contact in the same step must not take money away";
  EXPECT_EQ(levelBar->destroyedBlocks, 1);
}

// One tap and its outcome. Unlike a ball, a tap is paid out of the hit points that remain after
// it, so a finishing tap pays nothing.
struct TapCase {
  int64_t hp;
  int64_t tapDamage;
  bool boosted;
  int64_t paid;
  int64_t left;
};

std::ostream& operator<<(std::ostream& out, const TapCase& c) {
  return out << c.hp << " hp, tap " << c.tapDamage << (c.boosted ? " boosted" : "") << " -> pays " << c.paid
             << ", keeps " << c.left;
}

class TapTest : public BlockTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, PaysOutOfWhatIsLeftAndNeverTakesMoneyAway) {
  const TapCase& c = GetParam();
  Level* tapQuest = AddQuest(Level::Type::tapDamage);
  stats->tapDamage = Amount(c.tapDamage);
  gm->tapBoostTime = c.boosted ? 10.0f : 0.0f;
  Block* block = SpawnBlock(c.hp);
  const Amount before = stats->money;

  InFrame([&] {
    block->OnMouseDown();
    EXPECT_EQ(block->hp, Amount(c.left));
  });

  EXPECT_EQ(PaidSince(before), Amount(c.paid));
  // The quest advances by the plain tap damage even when the boost multiplies what the block
  // loses.
  EXPECT_EQ(tapQuest->progression, c.tapDamage);
  EXPECT_EQ(levelBar->destroyedBlocks, c.left <= 0 ? 1 : 0);
  // A tap that finishes the block releases the press with it.
  EXPECT_EQ(player->isBlockTapped, c.left > 0);
}

// A tap pays five times the tap damage, limited to what is left and never below 0. With 12 hp and
// damage 4, 8 are left, so 8 is paid and not 20. With 3 hp, -1 is left and nothing is paid.
// Boosted, the block loses 5 x 4 = 20, so 100 hp keeps 80 and still pays 20.
INSTANTIATE_TEST_SUITE_P(Taps, TapTest,
                         ::testing::Values(TapCase{100, 4, false, 20, 96}, TapCase{100, 4, true, 20, 80},
                                           TapCase{12, 4, false, 8, 8}, TapCase{3, 4, false, 0, -1},
                                           TapCase{20, 4, true, 0, 0}));

TEST_F(BlockTest, TapsAreIgnoredWhilePausedAndThePressEndsOnExitOrRemoval) {
  Level* tapQuest = AddQuest(Level::Type::tapDamage);
  Block* block = SpawnBlock(50);
  gm->isPaused = true;
  // A paused game must ignore the tap altogether: no damage, no quest progress and no press
  // recorded on the player.
  block->OnMouseDown();
  EXPECT_EQ(block->hp, Amount(50));
  EXPECT_EQ(tapQuest->progression, 0);
  EXPECT_FALSE(player->isBlockTapped);

  gm->isPaused = false;
  block->OnMouseDown();
  EXPECT_TRUE(player->isBlockTapped);
  block->OnMouseExit();
  EXPECT_FALSE(player->isBlockTapped);

  block->OnMouseDown();
  ASSERT_TRUE(player->isBlockTapped);
  // The pointer never leaves the block here, so no exit call will clear the flag. Destroying the
  // block has to do it, or the player would stay in the tapped state with no block under the
  // pointer.
  InFrame([&] { block->DestroyBlock(); });
  EXPECT_FALSE(player->isBlockTapped);
}

TEST_F(BlockTest, ReachingTheBottomCostsFivePointsOnlyWhileTheCounterIsNotNegative) {
  Block* first = SpawnBlock(40);
  Block* second = SpawnBlock(40);
  Ref<GameObject> firstObject = first->gameObject();
  levelBar->destroyedBlocks = 3;
  const Amount before = stats->money;

  InFrame([&] {
    // 3 - 5 = -2, so the counter can go below zero. The block leaves the live list right away,
    // inside the frame, while its object is checked as gone only after the frame.
    first->HitBottom();
    EXPECT_EQ(levelBar->destroyedBlocks, -2);
    EXPECT_FALSE(Listed(first));
    second->HitBottom();
    EXPECT_EQ(levelBar->destroyedBlocks, -2) << "nothing more is taken while the counter is negative";
  });
  EXPECT_FALSE(Alive(firstObject));
  EXPECT_TRUE(gm->blocks.empty());
  EXPECT_EQ(stats->money, before);
  EXPECT_TRUE(FindObjectsOfType<ParticleSystem>().empty()) << "no burst at the bottom";

  // One penalty label, a visible copy beside the hidden original.
  std::vector<TextMesh*> labels;
  for (Transform* child : minusText->transform()->parent()->children()) {
    if (child->gameObject() != minusText && child->gameObject()->GetComponent<TextMesh>())
      labels.push_back(child->gameObject()->GetComponent<TextMesh>());
  }
  ASSERT_EQ(labels.size(), 1u);
  Transform* shown = labels[0]->transform();
  EXPECT_EQ(shown->parent(), minusText->transform()->parent());
  EXPECT_TRUE(shown->gameObject()->activeSelf());
  EXPECT_FALSE(minusText->activeSelf());
  // The position is drawn in whole numbers with the upper bound left out: x from -250 to 249 and y
  // from 140 to 166. The comparison with floor confirms that x has no fraction.
  EXPECT_GE(shown->localPosition.x, -250);
  EXPECT_LE(shown->localPosition.x, 249);
  EXPECT_GE(shown->localPosition.y, 140);
  EXPECT_LE(shown->localPosition.y, 166);
  EXPECT_EQ(shown->localPosition.x, std::floor(shown->localPosition.x));
  EXPECT_EQ(shown->localScale, Vector3::one());
}

TEST_F(BlockTest, ThePenaltyLabelDrawsItsXBeforeItsY) {
  Block* block = SpawnBlock(40);
  // The test draws the two numbers itself, then sets the same seed again so that HitBottom draws
  // the same ones. Swapping x and y in the block, or drawing anything else before them, would
  // change the position. The block is spawned before the seed is set, so spawning cannot use up a
  // draw.
  Random::InitState(11);
  const int x = Random::Range(-250, 250);
  const int y = Random::Range(140, 167);
  Random::InitState(11);
  InFrame([&] { block->HitBottom(); });
  Transform* shown = nullptr;
  for (Transform* child : minusText->transform()->parent()->children())
    if (child->gameObject() != minusText && child->gameObject()->GetComponent<TextMesh>()) shown = child;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->localPosition, Vector3(static_cast<float>(x), static_cast<float>(y), 0));
}

TEST_F(BlockTest, AtZeroTheCounterStillPaysTheFivePoints) {
  Block* block = SpawnBlock(40);
  // Zero is the edge of the rule: it is not negative, so the full five are still taken and the
  // counter ends at -5.
  levelBar->destroyedBlocks = 0;
  InFrame([&] { block->HitBottom(); });
  EXPECT_EQ(levelBar->destroyedBlocks, -5);
}

TEST_F(BlockTest, TheBoundaryAndTheBeamReachTheBlockAsTriggers) {
  world.AddSystem<PhysicsWorld2D>();
  stats->ballDamage = Amount(3);
  levelBar->destroyedBlocks = 10;
  // The two blocks stand 6 units apart, so each trigger overlaps just its own block. The boundary
  // takes 10 down to 5, and the beam's damage of 3 takes 8 hp down to 5.
  Block* low = SpawnBlock(40, Vector3(0, -3, 0));
  Block* lit = SpawnBlock(8, Vector3(0, 3, 0));
  Ref<GameObject> lowObject = low->gameObject();

  GameObject* boundary = GameObject::Create("Boundary");
  boundary->tag = "Boundary";
  boundary->transform()->localPosition = Vector3(0, -3, 0);
  boundary->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  GameObject* beam = GameObject::Create("Beam");
  beam->tag = "Merge";
  beam->transform()->localPosition = Vector3(0, 3, 0);
  beam->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  // The beam goes on overlapping its block for several frames. A hit in each of them would take
  // more than 3, so the hit must come from entering the trigger and not from staying in it.
  world.RunFrames(3);

  EXPECT_FALSE(Alive(lowObject));
  EXPECT_EQ(levelBar->destroyedBlocks, 5);
  EXPECT_EQ(lit->hp, Amount(5)) << "one hit for one overlap";
}

// The font follows the number of digits: one for 9, two for 10 and 99, three or more from 100 up.
// The cases sit on both sides of each change, and 1234 also checks the shortened text.
struct LabelCase {
  int64_t hp;
  int32_t font;
  const char* text;
};

std::ostream& operator<<(std::ostream& out, const LabelCase& c) { return out << c.hp << " hp"; }

class LabelTest : public BlockTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelTest, ShowsTheShortFormInTheFontOfItsSize) {
  const LabelCase& c = GetParam();
  Block* block = SpawnBlock(c.hp);
  EXPECT_EQ(block->hpText->text, c.text);
  EXPECT_EQ(block->hpText->fontSize, c.font);
  // After a hit of 10 the label follows the new hit points.
  Block* hit = SpawnBlock(c.hp + 10);
  hit->HitByBallDamage(Amount(10));
  EXPECT_EQ(hit->hpText->text, c.text);
  EXPECT_EQ(hit->hpText->fontSize, c.font);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LabelTest,
                         ::testing::Values(LabelCase{9, kFont1, "9"}, LabelCase{10, kFont2, "10"},
                                           LabelCase{99, kFont2, "99"}, LabelCase{100, kFont3, "100"},
                                           LabelCase{1234, kFont3, "1.23K"}));

TEST_F(BlockTest, ColouringBlocksFadeTowardTheirPartnerColour) {
  Block* block = SpawnBlock(100);
  // The glow sprite takes the block's red, green and blue but keeps its own alpha of 80 / 255,
  // both at the start and after a fade.
  const Color glow(kStart.r, kStart.g, kStart.b, 80.0f / 255.0f);
  EXPECT_EQ(block->sr->color, kStart);
  EXPECT_EQ(block->startColor, kStart);
  EXPECT_EQ(block->fadeColor, kFade);
  EXPECT_EQ(block->hpText->color, kStart);
  EXPECT_EQ(block->sp->color, glow);

  block->HitByBallDamage(Amount(50));
  // The fade follows the share of hit points lost: 50 of 100 gives 0.5, halfway from kStart to
  // kFade.
  const Color half = Color::Lerp(kStart, kFade, 0.5f);
  EXPECT_EQ(block->sr->color, half);
  EXPECT_EQ(block->hpText->color, half);
  EXPECT_EQ(block->sp->color, Color(half.r, half.g, half.b, 80.0f / 255.0f));

  // The burst takes the block's colour at the moment it goes.
  InFrame([&] { block->HitByBallDamage(Amount(50)); });
  std::vector<ParticleSystem*> bursts = FindObjectsOfType<ParticleSystem>();
  ASSERT_EQ(bursts.size(), 1u);
  // The second hit takes the last hit points, yet the burst is expected in the halfway colour and
  // not in kFade: it uses the colour the block had before the finishing hit.
  EXPECT_EQ(bursts[0]->startColor, half);
}

TEST_F(BlockTest, ABlockWithoutColouringKeepsItsColours) {
  // Set on the template before spawning, so the copy starts with colouring off and never takes
  // over the label and glow colours.
  blockTemplate->GetComponent<Block>()->coloring = false;
  Block* block = SpawnBlock(100);
  block->HitByBallDamage(Amount(50));
  EXPECT_EQ(block->sr->color, kStart);
  EXPECT_EQ(block->hpText->color, Color::white());
  EXPECT_EQ(block->sp->color, Color::white());
}

TEST_F(BlockTest, ABlockWithoutItsSpriteStillFadesCountsAndBursts) {
  // Built by hand because the fixture's template has a sprite. The block gets its hit points and
  // its place on the live list before the first frame, in which it starts and sets up its colours.
  // The text label is then the one visible part that shows the fade.
  GameObject* bare = GameObject::CreateTemplate("Bare block");
  bare->AddComponent<Block>();
  GameObject* label = GameObject::CreateTemplate("Bare label");
  label->transform()->SetParent(bare->transform(), false);
  label->AddComponent<TextMesh>();
  Block* block = Instantiate(bare)->GetComponent<Block>();
  block->hp = Amount(100);
  gm->blocks.emplace_back(block->gameObject());
  world.Frame();
  EXPECT_EQ(block->startColor, kStart);
  EXPECT_EQ(block->hpText->color, kStart);
  block->HitByBallDamage(Amount(50));
  EXPECT_EQ(block->hpText->color, Color::Lerp(kStart, kFade, 0.5f));
  InFrame([&] { block->HitByBallDamage(Amount(50)); });
  EXPECT_EQ(levelBar->destroyedBlocks, 1);
  EXPECT_EQ(FindObjectsOfType<ParticleSystem>().size(), 1u);
}

TEST_F(BlockTest, AHitPulsesSmallThenLargeAndSettlesOnTheBaseScale) {
  GameObject* object = Instantiate(blockTemplate);
  // The scale has to be set before the first frame, because the block takes its baseScale from the
  // transform when it starts.
  object->transform()->localScale = Vector3(0.55f, 0.55f, 0.55f);
  Block* block = object->GetComponent<Block>();
  block->hp = Amount(100);
  world.Frame();
  ASSERT_EQ(block->baseScale, Vector3(0.55f, 0.55f, 0.55f));

  block->HitByBallDamage(Amount(1));
  float smallest = 1, largest = 0;
  // Twelve frames are enough for a whole pulse. The scale is read before each frame, so the first
  // reading is the one right after the hit.
  for (int frame = 0; frame < 12; ++frame) {
    smallest = std::min(smallest, object->transform()->localScale.x);
    largest = std::max(largest, object->transform()->localScale.x);
    EXPECT_EQ(object->transform()->localScale.x, object->transform()->localScale.y);
    EXPECT_EQ(object->transform()->localScale.z, 0.55f);
    world.Frame();
  }
  // The pulse swings 0.05 either way around 0.55. The low point of 0.50 is met in a frame, while
  // the high point may fall between two frames, so the largest value only has to lie between 0.57
  // and 0.60.
  EXPECT_NEAR(smallest, 0.50f, 1e-5f);
  EXPECT_GT(largest, 0.57f);
  EXPECT_LE(largest, 0.60f + 1e-5f);
  ExpectScale(object, block->baseScale);

  // A hit in the middle of a pulse restarts it and still settles on the base.
  block->HitByBallDamage(Amount(1));
  world.RunFrames(2);
  block->HitByBallDamage(Amount(1));
  world.RunFrames(5);
  block->HitByBallDamage(Amount(1));
  world.RunFrames(12);
  ExpectScale(object, block->baseScale);
}

// --- the wave mover --------------------------------------------------------

class MoveDownTest : public BlockTest {
 protected:
  /// A wave root at `y` with one started block and the mover.
  GameObject* MakeWave(float y) {
    GameObject* root = GameObject::Create("Wave");
    root->transform()->localPosition = Vector3(0, y, 0);
    // The block is put on the root before the mover is added. A mover that found no block there
    // would take the wave as cleared.
    SpawnBlock(100, Vector3(0, y, 0), root->transform());
    root->AddComponent<MoveDown>();
    return root;
  }
  /// Registers the three wave-clear displays: a caption and a value label each.
  void RegisterBonusDisplays() {
    // All three displays are registered, so the test works whichever one the mover shows. The
    // child's name, "value", is what BonusLabel searches for.
    for (int k = 0; k < 3; ++k) {
      GameObject* display = GameObject::CreateTemplate("perfectWave" + std::to_string(k));
      display->AddComponent<TextMesh>()->text = "PERFECT";
      GameObject* value = GameObject::CreateTemplate("value");
      value->transform()->SetParent(display->transform(), false);
      value->AddComponent<TextMesh>();
      Resources::Register("perfectWave" + std::to_string(k), display);
    }
  }
  /// The value label of the wave-clear display on screen, or nullptr.
  TextMesh* BonusLabel() {
    for (TextMesh* label : FindObjectsOfType<TextMesh>()) {
      if (label->gameObject()->name == "value") return label;
    }
    return nullptr;
  }
};

TEST_F(MoveDownTest, EntersAtTwoUnitsPerSecondThenFallsAtTheBlockSpeed) {
  GameObject* root = MakeWave(8);
  stats->blockSpeed = 0.25f;
  world.Frame();
  // The entry phase lasts 1.5 seconds: 8 - 2 x 1.5 = 5. One second at 0.6 then gives 4.4, and one
  // at 0.2 gives 4.2, so the speed is read again after the entry and not fixed at its end. The
  // tolerance covers the frame in which the phase changes.
  world.RunGameSeconds(1.5);
  EXPECT_NEAR(root->transform()->position().y, 5.0f, 0.05f);
  stats->blockSpeed = 0.6f;  // ignored during the entry phase, applied once it is over
  world.RunGameSeconds(1);
  EXPECT_NEAR(root->transform()->position().y, 4.4f, 0.05f);
  stats->blockSpeed = 0.2f;
  world.RunGameSeconds(1);
  EXPECT_NEAR(root->transform()->position().y, 4.2f, 0.05f);
}

TEST_F(MoveDownTest, APauseHoldsTheWaveWhileTheEntryWaitRuns) {
  GameObject* root = MakeWave(8);
  MoveDown* mover = root->GetComponent<MoveDown>();
  gm->isPaused = true;
  // Two seconds outlast the 1.5 second entry, so the wait ends while the wave stands still. After
  // the pause the wave falls at the block speed, 0.25 in one second, and does not make up its fast
  // entry.
  world.RunGameSeconds(2);
  EXPECT_EQ(root->transform()->position().y, 8.0f);
  EXPECT_EQ(mover->speed, 0.25f) << "the entry phase ended during the pause";
  gm->isPaused = false;
  world.RunGameSeconds(1);
  EXPECT_NEAR(root->transform()->position().y, 7.75f, 0.05f);
}

TEST_F(MoveDownTest, TheRootGoesOnceItIsBelowMinusTen) {
  GameObject* root = MakeWave(-9.5f);
  Ref<GameObject> held = root;
  float lastSeen = 0;
  int frames = 0;
  // The height is read before each frame, so lastSeen ends as the last height at which the root
  // still existed. From -9.5 at 2 units per second it takes about a quarter of a second to pass
  // -10. The limit of 120 frames ends the loop if the root is never removed.
  while (Alive(held) && frames < 120) {
    lastSeen = held->transform()->position().y;
    world.Frame();
    ++frames;
  }
  EXPECT_FALSE(Alive(held));
  EXPECT_GE(lastSeen, -10.0f) << "removed as soon as it passed -10, not earlier";
  EXPECT_GT(frames, 12);
}

// The amount shown and the amount paid are kept apart, because they differ for all but the
// smallest bonus.
struct BonusCase {
  int32_t level;
  int64_t damage;
  float fireRate;
  const char* label;
  int64_t paid;
};

std::ostream& operator<<(std::ostream& out, const BonusCase& c) {
  return out << "level " << c.level << ", damage " << c.damage << ", fire rate " << c.fireRate;
}

class BonusTest : public MoveDownTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusTest, AClearedWaveShowsAndPaysItsBonus) {
  const BonusCase& c = GetParam();
  RegisterBonusDisplays();
  Level* perfect = AddQuest(Level::Type::perfectWave);
  levelBar->level = c.level;
  stats->ballDamage = Amount(c.damage);
  stats->fireRate = c.fireRate;
  GameObject* root = MakeWave(8);
  Ref<GameObject> held = root;
  world.Frame();
  Block* block = root->GetComponentInChildren<Block>();
  // One hit point is enough for a single hit to empty the wave. It is set after the frame above,
  // once the block has started.
  block->hp = Amount(1);
  Amount before;
  InFrame([&] {
    block->HitByBallDamage(Amount(1));
    before = stats->money;  // after the hit's own payment
  });
  // The block goes in the frame above, and this further frame lets the mover find the root empty,
  // pay the bonus and remove the root.
  world.Frame();

  EXPECT_EQ(PaidSince(before), Amount(c.paid));
  ASSERT_NE(BonusLabel(), nullptr);
  EXPECT_EQ(BonusLabel()->text, c.label);
  EXPECT_EQ(perfect->progression, 1);
  EXPECT_FALSE(Alive(held));
}

// The labels fit level x damage x the squared whole part of the fire rate, but at least 75: 3 x 10
// x 4 x 4 = 480, and 1 x 2 x 3 x 3 = 18 is raised to 75. A bonus above the minimum is paid twice
// over, 480 as 960, while the minimum is paid once.
INSTANTIATE_TEST_SUITE_P(Levels, BonusTest,
                         ::testing::Values(BonusCase{3, 10, 4.5f, "+ 480", 960}, BonusCase{0, 10, 4.5f, "+ 75", 75},
                                           BonusCase{1, 2, 3.0f, "+ 75", 75}, BonusCase{1, 5, 4.0f, "+ 80", 160},
                                           BonusCase{40, 1000, 10.0f, "+ 4.00M", 8000000}));

TEST_F(MoveDownTest, AWaveEmptiedAtTheBottomStillPaysButLasersDoNotHoldIt) {
  RegisterBonusDisplays();
  GameObject* root = MakeWave(8);
  Ref<GameObject> held = root;
  // The pick-up hangs on the same root as the block and is counted in laserNum. The root has to
  // stay while the block is there, and go once the pick-up is all that remains.
  GameObject* pickUp = Instantiate(laserTemplate, root->transform());
  (void)pickUp;
  world.Frame();
  ASSERT_EQ(root->GetComponent<MoveDown>()->laserNum, 1);
  world.RunFrames(3);
  ASSERT_TRUE(Alive(held)) << "a block is still on the root";

  const Amount before = stats->money;
  InFrame([&] { root->GetComponentInChildren<Block>()->HitBottom(); });
  world.Frame();
  // A block that reaches the bottom pays nothing itself, so the whole 75 is the wave's minimum
  // bonus.
  EXPECT_EQ(PaidSince(before), Amount(75));
  EXPECT_FALSE(Alive(held));
}

}  // namespace
}  // namespace play_test

// Explosion bursts and beam lines as the game uses them: the burst takes
// the colour set right after the copy is made, fades, stays in its pool and
// ends; a line follows its points in world or local space.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/render/draw_list.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"

namespace {

// Sets up particle effects and lines in a live World, steps whole frames, and checks what reaches
// the RenderSystem's draw list. A test sets component fields first and then runs a frame, since
// the list reflects the state at the last frame. The particle tests share the fixture's world and
// system, while the line tests build their own. Two particle tests also open a second, seeded
// World inside the fixture's one so that they control the random sequence.
class ParticleTest : public ::testing::Test {
 protected:
  // The world owns the system; the pointer kept here is valid for as long as the world member
  // lives.
  ParticleTest() { system = &world.AddSystem<RenderSystem>(); }

  // Builds an inactive prototype for Instantiate. The pool of 16 leaves room for the whole burst
  // of 12, and a lifetime of half a second is about 30 frames. The template draws nothing itself:
  // the test that copies it finds exactly 12 items, not 24.
  GameObject* MakeExplosionTemplate() {
    GameObject* effect = GameObject::CreateTemplate("Explosion");
    auto* particles = effect->AddComponent<ParticleSystem>();
    particles->burstCount = 12;
    particles->maxParticles = 16;
    particles->startLifetime = 0.5f;
    particles->startSpeed = 3;
    particles->gravityModifier = 1;
    particles->destroyOnStop = true;
    return effect;
  }
  const DrawList& list() const { return system->drawList(); }

  World world;
  RenderSystem* system = nullptr;
};

TEST_F(ParticleTest, BurstTakesTheColourSetAfterInstantiateAndEnds) {
  GameObject* explosionTemplate = MakeExplosionTemplate();
  GameObject* copy = Instantiate(explosionTemplate, Vector3(1, 2, 0));
  auto* particles = copy->GetComponent<ParticleSystem>();
  const Color blockColour = Color::FromBytes(240, 120, 30);
  // Must come before the first frame. The copy is already playing but has emitted nothing, so the
  // particles still pick up this colour when the burst leaves.
  particles->startColor = blockColour;  // as a destroyed block does
  EXPECT_TRUE(particles->isPlaying());
  EXPECT_EQ(particles->particleCount(), 0);

  world.Frame();  // the copy starts; its burst leaves at its first Update
  ASSERT_EQ(particles->particleCount(), 12);
  ASSERT_EQ(list().size(), 12u);
  // Kept as a plain number because later frames refill the list this item lives in.
  float firstAlpha = list().items()[0].color.a;
  for (const DrawItem& item : list().items()) {
    EXPECT_FLOAT_EQ(item.color.r, blockColour.r);
    EXPECT_LT(item.color.a, 1.0f);
    // One sixtieth of a second at up to 3 units per second from (1, 2).
    EXPECT_LT(Vector2::Distance({item.transform.tx, item.transform.ty}, {1, 2}), 0.06f);
  }

  // Eleven frames have now run, about 0.18 of the 0.5 seconds, so particles are still alive but
  // have faded further.
  world.RunFrames(10);
  ASSERT_GT(list().size(), 0u);
  EXPECT_LT(list().items()[0].color.a, firstAlpha);

  // The effect destroys itself during the next frames, which would leave the raw pointers copy and
  // particles dangling. The Ref turns false instead, so it can be tested afterwards.
  Ref<GameObject> alive = copy;
  world.RunFrames(30);  // past the half-second lifetime
  EXPECT_FALSE(alive);  // destroyOnStop removed the effect
  EXPECT_EQ(list().size(), 0u);
}

TEST_F(ParticleTest, PoolBoundsTheBurstsAndDirectionsComeFromTheSeed) {
  // Runs one seeded game and returns the x positions of its particles. Two bursts of 6 ask for 12
  // and the pool stops at 10; the 10 second lifetime keeps them from expiring before the list is
  // read. The new object has to land in the seeded world, as its list is the one read.
  auto positions = [&](uint32_t seed) {
    World seeded(nullptr, seed);
    auto& render = seeded.AddSystem<RenderSystem>();
    auto* particles = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->maxParticles = 10;
    particles->startLifetime = 10;
    particles->Emit(6);
    particles->Emit(6);  // only 4 fit
    EXPECT_EQ(particles->particleCount(), 10);
    seeded.RunFrames(2);
    std::vector<float> xs;
    for (const DrawItem& item : render.drawList().items()) xs.push_back(item.transform.tx);
    return xs;
  };
  std::vector<float> a = positions(7), b = positions(7), c = positions(8);
  EXPECT_EQ(a.size(), 10u);
  // Exact float equality on purpose: the same seed must repeat both the values and their order in
  // the list.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(ParticleTest, AnEffectWithItsOwnGeneratorLeavesTheGamesSequenceAlone) {
  // What a seeded game draws next, after a burst or without one.
  auto nextGameDraw = [](bool burst, bool ownRandom) {
    World seeded(nullptr, 3);
    seeded.AddSystem<RenderSystem>();
    auto* particles = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    // Has to be set before Emit, which is where the random numbers are drawn.
    particles->ownRandom = ownRandom;
    if (burst) particles->Emit(8);
    return Random::value();
  };
  // The baseline: the first number seed 3 yields when no burst has drawn from the generator.
  const float untouched = nextGameDraw(false, false);
  EXPECT_EQ(nextGameDraw(true, true), untouched);
  EXPECT_NE(nextGameDraw(true, false), untouched) << "a burst from the game's generator does draw from it";
}

TEST_F(ParticleTest, ClearStopsAndPlayRestarts) {
  auto* particles = GameObject::Create("fx")->AddComponent<ParticleSystem>();
  particles->burstCount = 5;
  world.RunFrames(2);
  EXPECT_EQ(particles->particleCount(), 5);
  particles->Clear();
  EXPECT_FALSE(particles->isPlaying());
  particles->Play();
  EXPECT_TRUE(particles->isPlaying());
  world.Frame();
  // Five and not ten: Clear dropped the first burst, and Play released a whole new one.
  EXPECT_EQ(particles->particleCount(), 5);
}

TEST(LineRendererTest, TwoPointBeamInWorldSpace) {
  World world;
  auto& system = world.AddSystem<RenderSystem>();
  GameObject* laser = GameObject::Create("Laser");
  laser->transform()->localPosition = {1, 2, 0};
  auto* line = laser->AddComponent<LineRenderer>();
  line->startColor = line->endColor = Color(0, 1, 0);
  line->startWidth = 0.1f;
  line->endWidth = 0.3f;
  // World space is the default here. The object stands at (1, 2), yet the beam must start at
  // exactly (-2, 2); treated as local, the point would be drawn at (-1, 4).
  line->SetPosition(0, {-2, 2, 0});
  line->SetPosition(1, {4, 2, 0});
  line->SetPosition(2, {9, 9, 0});  // beyond positionCount: ignored
  world.Frame();
  ASSERT_EQ(system.drawList().size(), 1u);
  const DrawItem& beam = system.drawList().items()[0];
  EXPECT_EQ(beam.kind, DrawKind::Line);
  EXPECT_EQ(beam.from, Vector2(-2, 2));
  EXPECT_EQ(beam.to, Vector2(4, 2));
  EXPECT_FLOAT_EQ(beam.fromWidth, 0.1f);
  EXPECT_FLOAT_EQ(beam.toWidth, 0.3f);
  // Reading past positionCount yields a zero vector, which also shows that the write of (9, 9) was
  // not stored.
  EXPECT_EQ(line->GetPosition(2), Vector3());
}

TEST(LineRendererTest, LocalPointsFollowTheObjectAndColoursSplitAlongTheLength) {
  World world;
  auto& system = world.AddSystem<RenderSystem>();
  GameObject* holder = GameObject::Create("holder");
  holder->transform()->localPosition = {1, 0, 0};
  auto* line = holder->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  // Set before the points, because SetPosition ignores an index at or beyond positionCount and the
  // third point would be lost.
  line->positionCount = 3;
  line->startColor = Color(0, 0, 0);
  line->endColor = Color(1, 1, 1);
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(1, {1, 0, 0});
  line->SetPosition(2, {4, 0, 0});
  world.Frame();
  // Three points make two segments. With the holder at x = 1 they run from 1 to 2 and from 2 to 5.
  ASSERT_EQ(system.drawList().size(), 2u);
  const DrawItem& first = system.drawList().items()[0];
  const DrawItem& second = system.drawList().items()[1];
  EXPECT_EQ(first.from, Vector2(1, 0));
  EXPECT_EQ(second.to, Vector2(5, 0));
  // Colour follows distance, not point index: the middle point is 1 / 4 of the way along, whereas
  // by index it would be 0.5. Both segments must agree on it, or the line would show a step.
  EXPECT_FLOAT_EQ(first.toColor.r, 0.25f);  // one unit of four
  EXPECT_FLOAT_EQ(second.color.r, 0.25f);
  EXPECT_FLOAT_EQ(second.toColor.r, 1.0f);
}

}  // namespace

// The physics step of a busy play field: 55 balls among 104 blocks on two
// moving wave roots inside four walls, with a bottom boundary trigger and
// contact callbacks on balls and blocks. Measured three ways in one run:
//   - the engine frame with PhysicsWorld2D (one World::Frame of 1/50 s, so
//     exactly one fixed step: FixedUpdate, sync, Box2D step, write-back,
//     trigger pass, callbacks), with heap allocations counted per frame;
//   - the same frame without PhysicsWorld2D (the engine's frame loop alone);
//   - a hand-written Box2D world of the same bodies: the raw step, and the
//     raw step plus moving the blocks' bodies as a Box2D game would.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

// GCC takes the replaced operator delete's free() for a mismatch with the
// replaced operator new's malloc(); they are a pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "allocation_counter.h"
#pragma GCC diagnostic pop
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace {

constexpr int kBalls = 55;
constexpr int kBlocksPerWave = 52;
constexpr int kBallLayer = 8;
constexpr float kBallRadius = 0.5f / 6.5f;
constexpr float kBlockSize = 0.33f;
constexpr float kHalfWidth = 2.8125f;
constexpr float kHalfHeight = 5;

/// Where everything starts; shared by the engine scene and the raw world.
struct Layout {
  std::vector<b2Vec2> ballPositions, ballVelocities;
  std::vector<b2Vec2> blockOffsets;  // within a wave root
  b2Vec2 waveRoots[2] = {{0, 2.6f}, {0, -0.4f}};

  Layout() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-2.4f, 2.4f), angle(0.3f, 2.8f);
    for (int i = 0; i < kBalls; ++i) {
      ballPositions.push_back({x(random), -4.2f + 0.05f * static_cast<float>(i % 10)});
      float a = angle(random);
      ballVelocities.push_back({9 * std::cos(a), 9 * std::sin(a)});
    }
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 13; ++column)
        blockOffsets.push_back({-2.4f + 0.4f * static_cast<float>(column), 0.45f * static_cast<float>(row)});
  }
  /// Wave roots sway up and down so the blocks' bodies move every step.
  static float Sway(double time) { return 0.4f * static_cast<float>(std::sin(time)); }
};

const Layout& TheLayout() {
  static Layout layout;
  return layout;
}

// --- engine scene -----------------------------------------------------------

class Sway : public Behaviour<Sway> {
 public:
  float baseY = 0;
  void FixedUpdate() override { transform()->localPosition.y = baseY + Layout::Sway(Time::time()); }
};

/// The ball's contact rule of the game: nearly flat after a bounce, push it down.
class BenchBall : public Behaviour<BenchBall> {
 public:
  Rigidbody2D* body = nullptr;
  int hits = 0;
  void Awake() override { body = GetComponent<Rigidbody2D>(); }
  void OnCollisionEnter2D(const Collision2D& collision) override {
    ++hits;
    Vector2 v = body->velocity();
    if (v.y > -1 && v.y < 1) body->SetVelocity(v + Vector2{0, -2});
    if (collision.gameObject->CompareTag("Block")) ++hits;
  }
  void OnTriggerEnter2D(Collider2D* other) override { hits += other->gameObject()->CompareTag("Boundary"); }
};

class BenchBlock : public Behaviour<BenchBlock> {
 public:
  int hits = 0;
  void OnCollisionEnter2D(const Collision2D& collision) override {
    hits += collision.gameObject->CompareTag("Ball");
  }
};

void MakeWall(Vector2 position, Vector2 size) {
  GameObject* wall = GameObject::Create("wall");
  wall->transform()->localPosition = position;
  auto* box = wall->AddComponent<BoxCollider2D>();
  box->size = size;
  box->sharedMaterial = {0, 1};
}

/// Builds the scene in the current world (colliders stay idle without PhysicsWorld2D).
void BuildScene() {
  const Layout& layout = TheLayout();
  Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer);
  MakeWall({-kHalfWidth - 0.5f, 0}, {1, 2 * kHalfHeight + 2});
  MakeWall({kHalfWidth + 0.5f, 0}, {1, 2 * kHalfHeight + 2});
  MakeWall({0, -kHalfHeight - 0.5f}, {2 * kHalfWidth + 2, 1});
  MakeWall({0, kHalfHeight + 0.5f}, {2 * kHalfWidth + 2, 1});
  GameObject* boundary = GameObject::Create("boundary");
  boundary->tag = "Boundary";
  boundary->transform()->localPosition = {0, -kHalfHeight + 0.1f};
  auto* trigger = boundary->AddComponent<BoxCollider2D>();
  trigger->size = {2 * kHalfWidth, 0.2f};
  trigger->SetIsTrigger(true);
  for (const b2Vec2& root : layout.waveRoots) {
    GameObject* wave = GameObject::Create("wave");
    wave->transform()->localPosition = {root.x, root.y};
    wave->AddComponent<Sway>()->baseY = root.y;
    for (const b2Vec2& offset : layout.blockOffsets) {
      GameObject* block = GameObject::Create("block");
      block->tag = "Block";
      block->transform()->SetParent(wave->transform(), false);
      block->transform()->localPosition = {offset.x, offset.y};
      block->transform()->localScale = {kBlockSize / 0.6f, kBlockSize / 0.6f, 1};
      auto* box = block->AddComponent<BoxCollider2D>();
      box->size = {0.6f, 0.6f};
      box->sharedMaterial = {0, 1};
      block->AddComponent<BenchBlock>();
    }
  }
  for (int i = 0; i < kBalls; ++i) {
    GameObject* ball = GameObject::Create("ball");
    ball->tag = "Ball";
    ball->layer = kBallLayer;
    ball->transform()->localPosition = {layout.ballPositions[i].x, layout.ballPositions[i].y};
    ball->transform()->localScale = {1 / 6.5f, 1 / 6.5f, 1 / 6.5f};
    auto* body = ball->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetVelocity({layout.ballVelocities[i].x, layout.ballVelocities[i].y});
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->radius = 0.5f;
    circle->sharedMaterial = {0, 1};
    ball->AddComponent<BenchBall>();
  }
}

void RunEngineFrames(benchmark::State& state, bool withPhysics) {
  World world(std::make_unique<ManualClock>(1.0 / 50.0));
  if (withPhysics) world.AddSystem<PhysicsWorld2D>();
  BuildScene();
  world.RunFrames(300);  // warm: every contact pair seen once, lists at capacity
  long long before = AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    world.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(frames));
  if (PhysicsWorld2D* physics = world.GetSystem<PhysicsWorld2D>()) {
    state.counters["steps_per_frame"] =
        static_cast<double>(physics->stepCount()) / static_cast<double>(frames + 300);
    state.counters["bodies"] = physics->bodyCount();
    long long hits = 0;
    for (BenchBall* ball : FindObjectsOfType<BenchBall>()) hits += ball->hits;
    state.counters["ball_callbacks_per_frame"] =
        static_cast<double>(hits) / static_cast<double>(frames + 300);
  }
}

void BM_EngineFrameWithPhysics(benchmark::State& state) { RunEngineFrames(state, true); }
BENCHMARK(BM_EngineFrameWithPhysics)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameWithoutPhysics(benchmark::State& state) { RunEngineFrames(state, false); }
BENCHMARK(BM_EngineFrameWithoutPhysics)->Unit(benchmark::kMicrosecond);

// --- raw Box2D --------------------------------------------------------------

class CountingListener : public b2ContactListener {
 public:
  long long begins = 0;
  void BeginContact(b2Contact*) override { ++begins; }
  void EndContact(b2Contact*) override {}
};

struct RawWorld {
  b2World world{b2Vec2(0, -9.81f)};
  CountingListener listener;
  std::vector<b2Body*> blocks;
  double time = 0;

  RawWorld() {
    const Layout& layout = TheLayout();
    world.SetContactListener(&listener);
    auto box = [&](b2Vec2 position, float hx, float hy, bool sensor) {
      b2BodyDef def;
      def.position = position;
      b2Body* body = world.CreateBody(&def);
      b2PolygonShape shape;
      shape.SetAsBox(hx - b2_polygonRadius, hy - b2_polygonRadius);
      b2FixtureDef fixture;
      fixture.shape = &shape;
      fixture.restitution = 1;
      fixture.friction = 0;
      fixture.restitutionThreshold = 0.01f;
      fixture.isSensor = sensor;
      body->CreateFixture(&fixture);
      return body;
    };
    box({-kHalfWidth - 0.5f, 0}, 0.5f, kHalfHeight + 1, false);
    box({kHalfWidth + 0.5f, 0}, 0.5f, kHalfHeight + 1, false);
    box({0, -kHalfHeight - 0.5f}, kHalfWidth + 1, 0.5f, false);
    box({0, kHalfHeight + 0.5f}, kHalfWidth + 1, 0.5f, false);
    box({0, -kHalfHeight + 0.1f}, kHalfWidth, 0.1f, true);
    for (const b2Vec2& root : layout.waveRoots)
      for (const b2Vec2& offset : layout.blockOffsets)
        blocks.push_back(box(root + offset, kBlockSize / 2, kBlockSize / 2, false));
    for (int i = 0; i < kBalls; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = layout.ballPositions[i];
      def.linearVelocity = layout.ballVelocities[i];
      def.gravityScale = 0;
      b2Body* body = world.CreateBody(&def);
      b2CircleShape shape;
      shape.m_radius = kBallRadius;
      b2FixtureDef fixture;
      fixture.shape = &shape;
      fixture.restitution = 1;
      fixture.friction = 0;
      fixture.restitutionThreshold = 0.01f;
      fixture.density = 1;
      fixture.filter.categoryBits = 0x0002;
      fixture.filter.maskBits = 0xFFFF & ~0x0002;  // balls pass through balls
      body->CreateFixture(&fixture);
    }
  }

  void MoveBlocks() {
    const Layout& layout = TheLayout();
    size_t i = 0;
    for (const b2Vec2& root : layout.waveRoots)
      for (const b2Vec2& offset : layout.blockOffsets) {
        b2Vec2 p = root + offset;
        p.y += Layout::Sway(time);
        blocks[i++]->SetTransform(p, 0);
      }
  }

  void Step(bool moveBlocks) {
    time += 0.02;
    if (moveBlocks) MoveBlocks();
    world.Step(0.02f, 8, 3);
  }
};

void RunRaw(benchmark::State& state, bool moveBlocks) {
  RawWorld raw;
  for (int i = 0; i < 300; ++i) raw.Step(moveBlocks);
  long long before = AllocationCount();
  long long steps = 0;
  for (auto _ : state) {
    raw.Step(moveBlocks);
    ++steps;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(steps));
  state.counters["begins_per_step"] =
      static_cast<double>(raw.listener.begins) / static_cast<double>(steps + 300);
}

void BM_RawBox2DStep(benchmark::State& state) { RunRaw(state, false); }
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMicrosecond);

void BM_RawBox2DStepMovingBlocks(benchmark::State& state) { RunRaw(state, true); }
BENCHMARK(BM_RawBox2DStepMovingBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

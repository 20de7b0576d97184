#pragma once
// PhysicsWorld2D: the 2D physics system of a World, on Box2D 2.4.
//
// Added by the executable or a test with `world.AddSystem<PhysicsWorld2D>()`
// and found with `World::Current().GetSystem<PhysicsWorld2D>()` (or Find()).
// Gravity (0, -9.81); one Box2D step per engine fixed step (0.02 s), called
// by the World after FixedUpdate. Each step:
//   1. bodies and fixtures are brought in line with the transforms (static
//      and body-less colliders follow their hierarchy, scale included;
//      dynamic bodies moved by code are teleported);
//   2. Box2D steps (velocity/position iterations 8/3); its contact listener
//      only records;
//   3. dynamic and kinematic bodies write their pose to their transforms;
//   4. overlaps between triggers and other non-dynamic colliders (which
//      Box2D never pairs) are found;
//   5. the recorded contacts are delivered to every component of both
//      objects, with the velocities after the step. Objects destroyed or
//      deactivated meanwhile get nothing; a contact whose other collider no
//      longer exists is dropped.
// Layers: a 32x32 ignore matrix (Physics2D::IgnoreLayerCollision) decides
// which pairs of object layers may touch.
//
// Main thread only. Nothing here may be called from inside Box2D's step
// (the engine never does: callbacks are delivered after it).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/engine/vector2.h"

class b2World;
class Collider2D;
class Rigidbody2D;

class PhysicsWorld2D : public FrameSystem {
 public:
  /// Made by World::AddSystem; takes in colliders and bodies already enabled.
  PhysicsWorld2D();
  /// Destroyed by the World after its objects.
  ~PhysicsWorld2D() override;
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  /// The physics system of the current World, or nullptr when it has none.
  static PhysicsWorld2D* Find();

  /// One step of `dt` seconds (see the order above).
  void FixedStep(float dt) override;

  /// Box2D velocity solver iterations per step.
  int velocityIterations = 8;
  /// Box2D position solver iterations per step.
  int positionIterations = 3;

  /// World gravity in units per second squared.
  Vector2 gravity() const;
  /// Sets the gravity and wakes every body.
  void SetGravity(Vector2 gravity);

  /// Stops (or allows again) contacts between objects of layers a and b (0..31).
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  /// True when contacts between layers a and b are ignored.
  bool GetIgnoreLayerCollision(int a, int b) const;
  /// True when objects of layers a and b may touch (layers outside 0..31 count as 0).
  bool LayersCollide(int a, int b) const;

  /// Brings every body and fixture in line with the transforms now (done
  /// before each step and each query; call it after moving things by hand).
  void SyncTransforms();

  /// The first collider (in order of enabling) whose shape holds the world
  /// point, triggers included; nullptr when none. Layers outside `layerMask` are skipped.
  Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = 0xFFFFFFFFu);
  /// Every such collider, in order of enabling, into `results` (cleared first); returns the count.
  int OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, uint32_t layerMask = 0xFFFFFFFFu);

  /// Box2D bodies in the world (diagnostics and tests).
  int bodyCount() const;
  /// The Box2D world itself, to read only (benchmarks copy it to step its
  /// bodies without the engine). Not during a step.
  const b2World& box2dWorld() const;
  /// Steps taken so far.
  int64_t stepCount() const { return stepCount_; }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct State;

  b2World& box2d();
  /// Picks up the colliders and bodies enabled before this system existed.
  void AdoptExisting();
  void Register(Collider2D* collider);
  void Unregister(Collider2D* collider);
  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  /// Marks the colliders under `body`'s object for re-attachment.
  void ReattachUnder(const Rigidbody2D* body);
  /// Detaches every collider whose fixture sits on `body` (before it goes).
  void DetachFrom(Rigidbody2D* body);
  void RefilterAll();
  uint32_t NextFixtureSerial() { return ++fixtureSerial_; }

  std::unique_ptr<State> state_;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  uint32_t collideMask_[32];
  uint64_t nextOrder_ = 0;
  uint32_t fixtureSerial_ = 0;
  int64_t stepCount_ = 0;
  float lastDt_ = 0.02f;
};

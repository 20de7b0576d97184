#pragma once
// Box2DCopy: a plain Box2D world made as a copy of the engine's — the same
// bodies (type, pose, velocities, damping, flags, mass), the same fixtures
// (shape, material, sensor flag) and the same layer matrix as the contact
// filter — so a benchmark can step exactly the bodies of a game frame with
// Box2D alone, in the same process, and compare the two.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world_2d.h"

class Box2DCopy {
 public:
  /// Replaces the copy with the bodies of `physics` as they are now.
  void CopyFrom(const PhysicsWorld2D& physics) {
    const b2World& from = physics.box2dWorld();
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) filter_.collide[a][b] = physics.LayersCollide(a, b);
    world_ = std::make_unique<b2World>(from.GetGravity());
    world_->SetContactFilter(&filter_);
    world_->SetAllowSleeping(from.GetAllowSleeping());
    world_->SetContinuousPhysics(from.GetContinuousPhysics());
    world_->SetWarmStarting(from.GetWarmStarting());
    // Box2D lists bodies newest first; copying from the back keeps its order.
    std::vector<const b2Body*> bodies;
    for (const b2Body* body = from.GetBodyList(); body; body = body->GetNext()) bodies.push_back(body);
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) CopyBody(**it);
  }

  /// One step as the engine takes it (0.02 s, 8 velocity and 3 position iterations).
  void Step(float dt = 0.02f, int velocityIterations = 8, int positionIterations = 3) {
    world_->Step(dt, velocityIterations, positionIterations);
  }

  int bodyCount() const { return world_ ? world_->GetBodyCount() : 0; }
  int contactCount() const { return world_ ? world_->GetContactCount() : 0; }

 private:
  /// The engine's layer matrix; each fixture carries its object's layer.
  class LayerFilter : public b2ContactFilter {
   public:
    bool collide[32][32] = {};
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
      return collide[a->GetUserData().pointer][b->GetUserData().pointer];
    }
  };

  void CopyBody(const b2Body& from) {
    b2BodyDef def;
    def.type = from.GetType();
    def.position = from.GetPosition();
    def.angle = from.GetAngle();
    def.linearVelocity = from.GetLinearVelocity();
    def.angularVelocity = from.GetAngularVelocity();
    def.linearDamping = from.GetLinearDamping();
    def.angularDamping = from.GetAngularDamping();
    def.allowSleep = from.IsSleepingAllowed();
    def.awake = from.IsAwake();
    def.fixedRotation = from.IsFixedRotation();
    def.bullet = from.IsBullet();
    def.enabled = from.IsEnabled();
    def.gravityScale = from.GetGravityScale();
    b2Body* to = world_->CreateBody(&def);
    // Fixtures are listed newest first as well.
    const b2Fixture* fixtures[64];
    int count = 0;
    for (const b2Fixture* f = from.GetFixtureList(); f && count < 64; f = f->GetNext()) fixtures[count++] = f;
    for (int i = count - 1; i >= 0; --i) {
      const b2Fixture& f = *fixtures[i];
      b2FixtureDef fixture;
      fixture.shape = f.GetShape();
      fixture.friction = f.GetFriction();
      fixture.restitution = f.GetRestitution();
      fixture.restitutionThreshold = f.GetRestitutionThreshold();
      fixture.density = f.GetDensity();
      fixture.isSensor = f.IsSensor();
      fixture.filter = f.GetFilterData();
      // Box2D 2.4 reads user data through a non-const fixture only.
      const auto* collider = reinterpret_cast<const Collider2D*>(const_cast<b2Fixture&>(f).GetUserData().pointer);
      const int layer = collider ? collider->gameObject()->layer : 0;
      fixture.userData.pointer = static_cast<uintptr_t>(layer >= 0 && layer < 32 ? layer : 0);
      to->CreateFixture(&fixture);
    }
    if (def.type == b2_dynamicBody) {
      b2MassData mass;
      from.GetMassData(&mass);
      to->SetMassData(&mass);
    }
  }

  LayerFilter filter_;
  std::unique_ptr<b2World> world_;
};

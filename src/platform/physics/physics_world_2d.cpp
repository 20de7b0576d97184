#include "platform/physics/physics_world_2d.h"

#include <box2d/box2d.h>

#include "platform/engine/world.h"

struct PhysicsWorld2D::State {
  b2World world{b2Vec2(0, -9.81f)};
};

PhysicsWorld2D::PhysicsWorld2D() : state_(std::make_unique<State>()) {}
PhysicsWorld2D::~PhysicsWorld2D() = default;
PhysicsWorld2D* PhysicsWorld2D::Find() {
  return World::HasCurrent() ? World::Current().GetSystem<PhysicsWorld2D>() : nullptr;
}
void PhysicsWorld2D::FixedStep(float dt) { state_->world.Step(dt, velocityIterations, positionIterations); }
Vector2 PhysicsWorld2D::gravity() const { return {state_->world.GetGravity().x, state_->world.GetGravity().y}; }
void PhysicsWorld2D::SetGravity(Vector2 g) { state_->world.SetGravity(b2Vec2(g.x, g.y)); }
void PhysicsWorld2D::IgnoreLayerCollision(int, int, bool) {}
bool PhysicsWorld2D::GetIgnoreLayerCollision(int, int) const { return false; }
void PhysicsWorld2D::SyncTransforms() {}
Collider2D* PhysicsWorld2D::OverlapPoint(Vector2, uint32_t) { return nullptr; }
int PhysicsWorld2D::OverlapPointAll(Vector2, std::vector<Collider2D*>& r, uint32_t) { r.clear(); return 0; }
int PhysicsWorld2D::bodyCount() const { return state_->world.GetBodyCount(); }

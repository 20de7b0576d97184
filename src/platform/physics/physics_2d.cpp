/*
 * Forwards each static call to whichever PhysicsWorld2D Find() returns at that moment and keeps no
 * state of its own, so a change of the current world takes effect from the next call on.
 */
#include "platform/physics/physics_2d.h"

#include "platform/physics/physics_world_2d.h"

Vector2 Physics2D::gravity() {
  PhysicsWorld2D* world = PhysicsWorld2D::Find();
  return world ? world->gravity() : Vector2{0, -9.81f};
}

void Physics2D::SetGravity(Vector2 gravity) {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->SetGravity(gravity);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->IgnoreLayerCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld2D* world = PhysicsWorld2D::Find();
  return world && world->GetIgnoreLayerCollision(a, b);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
  PhysicsWorld2D* world = PhysicsWorld2D::Find();
  return world ? world->OverlapPoint(point, layerMask) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask) {
  std::vector<Collider2D*> results;
  OverlapPointAll(point, results, layerMask);
  return results;
}

int Physics2D::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, uint32_t layerMask) {
  // Cleared before the world is looked up, so a reused list holds no colliders of an earlier query
  // even when there is no world and 0 is returned.
  results.clear();
  PhysicsWorld2D* world = PhysicsWorld2D::Find();
  return world ? world->OverlapPointAll(point, results, layerMask) : 0;
}

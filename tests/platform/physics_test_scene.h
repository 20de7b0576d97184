#pragma once
// Shared set-up of the physics tests: a World on a manual clock of exactly
// one physics step per frame, walls, balls and a component that writes down
// every contact callback it gets.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace physics_test {

constexpr PhysicsMaterial2D kBounce{0, 1};

/// A World stepping physics once per frame (frames of 1/50 s).
struct Scene {
  World world{std::make_unique<ManualClock>(1.0 / 50.0)};
  PhysicsWorld2D& physics = world.AddSystem<PhysicsWorld2D>();
};

/// One callback as a component saw it.
struct ContactEntry {
  std::string hook;
  std::string other;
  Vector2 ownVelocity;
  Vector2 normal;
  Vector2 point;
  Vector2 relativeVelocity;
  int contactCount = 0;
  int frame = 0;
};

/// Writes down every contact callback.
class ContactLog : public Behaviour<ContactLog> {
 public:
  std::vector<ContactEntry> entries;

  int Count(const std::string& hook) const {
    int n = 0;
    for (const ContactEntry& e : entries) n += e.hook == hook;
    return n;
  }
  int Count(const std::string& hook, const std::string& other) const {
    int n = 0;
    for (const ContactEntry& e : entries) n += e.hook == hook && e.other == other;
    return n;
  }
  void OnCollisionEnter2D(const Collision2D& c) override { Note("CollisionEnter", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c); }
  void OnTriggerEnter2D(Collider2D* other) override { NoteTrigger("TriggerEnter", other); }
  void OnTriggerExit2D(Collider2D* other) override { NoteTrigger("TriggerExit", other); }

 private:
  Vector2 OwnVelocity() const {
    auto* body = GetComponent<Rigidbody2D>();
    return body ? body->velocity() : Vector2{};
  }
  void Note(const char* hook, const Collision2D& c) {
    ContactEntry e{hook, c.gameObject->name, OwnVelocity(),  {},
                   {},   c.relativeVelocity, c.contactCount, FrameNow()};
    if (c.contactCount > 0) {
      e.normal = c.GetContact(0).normal;
      e.point = c.GetContact(0).point;
    }
    entries.push_back(e);
  }
  void NoteTrigger(const char* hook, Collider2D* other) {
    entries.push_back({hook, other->gameObject()->name, OwnVelocity(), {}, {}, {}, 0, FrameNow()});
  }
  static int FrameNow() { return World::Current().time().frameCount; }
};

/// A box collider (a wall or a block) without a body of its own.
inline GameObject* MakeBox(const std::string& name, Vector2 position, Vector2 size,
                           Transform* parent = nullptr, PhysicsMaterial2D material = kBounce) {
  GameObject* box = GameObject::Create(name);
  if (parent) box->transform()->SetParent(parent, false);
  box->transform()->localPosition = position;
  auto* collider = box->AddComponent<BoxCollider2D>();
  collider->size = size;
  collider->sharedMaterial = material;
  return box;
}

/// A dynamic ball without gravity, bouncy and frictionless.
inline GameObject* MakeBall(const std::string& name, Vector2 position, float radius, Vector2 velocity) {
  GameObject* ball = GameObject::Create(name);
  ball->transform()->localPosition = position;
  auto* body = ball->AddComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetVelocity(velocity);
  auto* collider = ball->AddComponent<CircleCollider2D>();
  collider->radius = radius;
  collider->sharedMaterial = kBounce;
  return ball;
}

/// Four walls around the rectangle from `min` to `max`, 1 unit thick.
inline void MakeClosedBox(Vector2 min, Vector2 max, PhysicsMaterial2D material = kBounce) {
  Vector2 c = (min + max) * 0.5f, s = max - min;
  MakeBox("left", {min.x - 0.5f, c.y}, {1, s.y + 2}, nullptr, material);
  MakeBox("right", {max.x + 0.5f, c.y}, {1, s.y + 2}, nullptr, material);
  MakeBox("bottom", {c.x, min.y - 0.5f}, {s.x + 2, 1}, nullptr, material);
  MakeBox("top", {c.x, max.y + 0.5f}, {s.x + 2, 1}, nullptr, material);
}

}  // namespace physics_test

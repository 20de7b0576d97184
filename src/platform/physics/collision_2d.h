#pragma once
// Collision2D: what a solid contact hands to OnCollisionEnter2D/Exit2D.
//
// Built by the physics world after the step that began (or ended) the
// contact and passed to every component of both objects. The pointers are
// valid during the callback only; keep Refs to hold on to anything.

#include <array>

#include "platform/engine/vector2.h"

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

/// One point of a contact manifold, in world units.
struct ContactPoint2D {
  /// Where the two shapes touch.
  Vector2 point;
  /// Unit normal pointing from the other collider toward this one (the way
  /// this object is pushed); (0, 1) for a ball landing on a floor.
  Vector2 normal;
};

/// A solid contact as seen from one of its two objects (the receiver).
struct Collision2D {
  /// The other collider's object; its tag is `gameObject->tag`.
  GameObject* gameObject = nullptr;
  /// The other collider's transform.
  Transform* transform = nullptr;
  /// The other collider.
  Collider2D* collider = nullptr;
  /// The receiver's own collider.
  Collider2D* otherCollider = nullptr;
  /// The other collider's body, or nullptr when it has no Rigidbody2D.
  Rigidbody2D* rigidbody = nullptr;
  /// The receiver's own body, or nullptr.
  Rigidbody2D* otherRigidbody = nullptr;
  /// Other body's velocity minus the receiver's, after the step (a missing body counts as still).
  Vector2 relativeVelocity;
  /// Manifold points when the contact began (none on exit).
  std::array<ContactPoint2D, 2> contacts{};
  /// How many of `contacts` are filled: 0 to 2.
  int contactCount = 0;

  /// The contact point `i` (0 <= i < contactCount).
  const ContactPoint2D& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

#pragma once
// PhysicsMaterial2D: how a collider's surface reacts to contacts.

/// Surface values a collider carries by value (copied with its template).
/// Mixing follows Box2D: friction is the geometric mean of the two surfaces,
/// bounciness the larger of the two (a bouncy ball bounces off any wall).
struct PhysicsMaterial2D {
  /// Coulomb friction, 0 for frictionless.
  float friction = 0.4f;
  /// Restitution: 0 stops the normal motion, 1 keeps the speed through a bounce.
  float bounciness = 0;
  constexpr bool operator==(const PhysicsMaterial2D&) const = default;
};

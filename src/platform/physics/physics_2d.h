#pragma once
// Physics2D: the game's static entry to the current world's physics.
//
// Acts on World::Current()'s PhysicsWorld2D. Without one, queries find
// nothing, settings are ignored and gravity reads (0, -9.81).
// Main thread only.

#include <cstdint>
#include <vector>

#include "platform/engine/vector2.h"

class Collider2D;

class Physics2D {
 public:
  /// Every layer, the default mask of the queries.
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  /// World gravity in units per second squared.
  static Vector2 gravity();
  /// Sets the gravity of the current world.
  static void SetGravity(Vector2 gravity);

  /// Stops (ignore true) or allows contacts between objects of layers a and b (0..31).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  /// True when contacts between layers a and b are ignored.
  static bool GetIgnoreLayerCollision(int a, int b);

  /// First collider under a world point (e.g. the pointer), triggers included; nullptr when none.
  static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = kAllLayers);
  /// Every collider under a world point, in order of enabling.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, uint32_t layerMask = kAllLayers);
  /// As above into a caller's list (no allocation once it has capacity); returns the count.
  static int OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results,
                             uint32_t layerMask = kAllLayers);
};

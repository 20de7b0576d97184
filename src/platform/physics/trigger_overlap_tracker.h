#pragma once
// TriggerOverlapTracker: trigger overlaps between colliders that are not on
// dynamic bodies.
//
// Box2D only pairs shapes when one of the bodies is dynamic, but the game's
// triggers meet such shapes all the time: a block on a moving wave root
// reaching the bottom boundary, the laser beam sweeping over the blocks of
// its wave. After every step this pass tests each trigger on a static or
// kinematic body against the other non-dynamic shapes it may touch and
// records an Enter for each new overlap and an Exit for each one that ended
// (including those whose fixture went away). Owned by PhysicsWorld2D.

#include <cstdint>
#include <vector>

#include "platform/engine/ref.h"

class b2World;
class Collider2D;
class ContactDispatcher;
class PhysicsWorld2D;

class TriggerOverlapTracker {
 public:
  /// Reserves room for the overlaps of a busy frame.
  TriggerOverlapTracker();

  /// Finds the overlaps of this step among `colliders` and records the changes.
  void Update(b2World& world, const PhysicsWorld2D& physics, const std::vector<Collider2D*>& colliders,
              ContactDispatcher& out);
  /// Overlaps currently known.
  size_t overlapCount() const { return current_.size(); }

 private:
  /// Keyed by the fixtures' serials (lower first), so a rebuilt fixture is a new overlap.
  struct Pair {
    uint32_t serialA = 0;
    uint32_t serialB = 0;
    Ref<Collider2D> a;
    Ref<Collider2D> b;
  };
  class Query;

  std::vector<Pair> current_;
  std::vector<Pair> next_;
};

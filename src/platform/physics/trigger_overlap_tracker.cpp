/*
 * Finds overlaps between triggers and other shapes on non-dynamic bodies, and turns the changes
 * between steps into Enter and Exit events. Each update asks the broad phase what lies near every
 * such trigger, and Query narrows that down to exact overlaps that the layers allow. The pairs are
 * then sorted by fixture serials and merged against the list of the previous update. That list is
 * the only state carried over, so a lasting overlap is reported once when it starts and once when
 * it ends.
 */
#include "platform/physics/trigger_overlap_tracker.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/contact_dispatcher.h"
#include "platform/physics/physics_world_2d.h"

namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Orders pairs by first serial, then by second: (1, 9) comes before (2, 3), and (2, 3) before (2,
// 5).
bool Before(uint32_t a1, uint32_t b1, uint32_t a2, uint32_t b2) { return a1 != a2 ? a1 < a2 : b1 < b2; }

}  // namespace

/// Broad-phase callback: the non-dynamic shapes near one trigger.
class TriggerOverlapTracker::Query : public b2QueryCallback {
 public:
  Query(const PhysicsWorld2D& physics, std::vector<Pair>& out, b2Fixture* trigger, Collider2D* collider)
      : physics_(physics), out_(out), trigger_(trigger), collider_(collider) {}

  bool ReportFixture(b2Fixture* fixture) override {
    const b2Body* body = fixture->GetBody();
    // Dynamic bodies are left out because Box2D makes contacts for them itself; taking them here
    // would report those overlaps twice.
    if (fixture == trigger_ || body == trigger_->GetBody() || body->GetType() == b2_dynamicBody) return true;
    Collider2D* other = ColliderOf(fixture);
    if (!other) return true;
    uint32_t ownSerial = collider_->runtime_.fixtureSerial;
    uint32_t otherSerial = other->runtime_.fixtureSerial;
    // Two triggers meet once, from the one with the lower serial.
    if (fixture->IsSensor() && otherSerial < ownSerial) return true;
    if (!physics_.LayersCollide(collider_->gameObject()->layer, other->gameObject()->layer)) return true;
    // The broad phase works with enlarged boxes, so a reported neighbour may not touch at all;
    // this tests the real shapes.
    if (!b2TestOverlap(trigger_->GetShape(), 0, fixture->GetShape(), 0, trigger_->GetBody()->GetTransform(),
                       body->GetTransform()))
      return true;
    Pair pair;
    // The lower serial goes first whichever side found the pair, so one overlap has the same key
    // in each update.
    if (ownSerial < otherSerial)
      pair = {ownSerial, otherSerial, collider_, other};
    else
      pair = {otherSerial, ownSerial, other, collider_};
    out_.push_back(pair);
    return true;
  }

 private:
  const PhysicsWorld2D& physics_;
  std::vector<Pair>& out_;
  b2Fixture* trigger_;
  Collider2D* collider_;
};

TriggerOverlapTracker::TriggerOverlapTracker() {
  current_.reserve(128);
  next_.reserve(128);
}

void TriggerOverlapTracker::Update(b2World& world, const PhysicsWorld2D& physics,
                                   const std::vector<Collider2D*>& colliders, ContactDispatcher& out) {
  next_.clear();
  for (Collider2D* collider : colliders) {
    b2Fixture* fixture = collider->runtime_.fixture;
    if (!fixture || !fixture->IsSensor()) continue;
    const b2Body* body = fixture->GetBody();
    // A disabled body has no broad-phase proxies, so its fixture has no box for the GetAABB call
    // below.
    if (body->GetType() == b2_dynamicBody || !body->IsEnabled()) continue;
    Query query(physics, next_, fixture, collider);
    world.QueryAABB(&query, fixture->GetAABB(0));
  }
  // Both the removal of duplicates and the merge rely on this order.
  std::sort(next_.begin(), next_.end(),
            [](const Pair& x, const Pair& y) { return Before(x.serialA, x.serialB, y.serialA, y.serialB); });
  // A shape found by two overlapping broad-phase cells is still one pair.
  next_.erase(std::unique(next_.begin(), next_.end(),
                          [](const Pair& x, const Pair& y) {
                            return x.serialA == y.serialA && x.serialB == y.serialB;
                          }),
              next_.end());

  // Merge the two sorted lists: only in next is an enter, only in current an exit.
  size_t i = 0, j = 0;
  ContactEvent event;
  event.trigger = true;
  while (i < current_.size() || j < next_.size()) {
    // With current (1,2), (1,5) and next (1,5), (3,4), the merge records an Exit for (1,2), passes
    // (1,5) silently and records an Enter for (3,4). An exhausted list leaves the rest of the
    // other to be reported.
    bool takeOld = j == next_.size() ||
                   (i < current_.size() &&
                    Before(current_[i].serialA, current_[i].serialB, next_[j].serialA, next_[j].serialB));
    bool same = i < current_.size() && j < next_.size() && current_[i].serialA == next_[j].serialA &&
                current_[i].serialB == next_[j].serialB;
    if (same) {
      ++i;
      ++j;
    } else if (takeOld) {
      event.kind = ContactEvent::Kind::Exit;
      // These pointers date from the previous update and the collider may be gone since, so they
      // are passed on without being dereferenced here.
      event.a = current_[i].a;
      event.b = current_[i].b;
      out.Record(event);
      ++i;
    } else {
      event.kind = ContactEvent::Kind::Enter;
      event.a = next_[j].a;
      event.b = next_[j].b;
      out.Record(event);
      ++j;
    }
  }
  // Swapping makes this update's pairs the base of the next and keeps the capacity of both lists;
  // the old pairs are cleared at the next start.
  current_.swap(next_);
}

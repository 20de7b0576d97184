#pragma once
// ContactDispatcher: the queue of contact and trigger events between the
// physics step and the game's callbacks.
//
// Box2D's listener and the trigger overlap pass record events here while the
// world is stepping or changing; after the step PhysicsWorld2D calls Deliver,
// which hands each event to every component of both objects. Events recorded
// during delivery (a callback that disables a collider ends its contacts)
// wait for the next step. Owned by PhysicsWorld2D; main thread only.

#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/vector2.h"

class Collider2D;
class GameObject;
struct Collision2D;

/// One begin or end of a contact between colliders `a` and `b`.
struct ContactEvent {
  /// Began or ended.
  enum class Kind : unsigned char { Enter, Exit };
  Kind kind = Kind::Enter;
  /// Either collider was a trigger: delivered as OnTrigger*, else OnCollision*.
  bool trigger = false;
  /// The two colliders; either may be gone by delivery time (the event is then dropped).
  Ref<Collider2D> a;
  Ref<Collider2D> b;
  /// Manifold points (solid enters only) and the normal pointing from a to b.
  int pointCount = 0;
  Vector2 points[2];
  Vector2 normal;
};

class ContactDispatcher {
 public:
  /// Reserves room for a busy frame.
  ContactDispatcher();

  /// Queues an event for the next delivery.
  void Record(const ContactEvent& event) { pending_.push_back(event); }
  /// Delivers everything queued so far (see the header comment).
  void Deliver();
  /// Events waiting for delivery.
  size_t pendingCount() const { return pending_.size(); }

 private:
  void DeliverSide(const ContactEvent& event, Collider2D* own, Collider2D* other, bool ownIsB);
  void DeliverToObject(GameObject* receiver, const ContactEvent& event, Collider2D* other,
                       const Collision2D* collision);

  std::vector<ContactEvent> pending_;
  std::vector<ContactEvent> delivering_;
};

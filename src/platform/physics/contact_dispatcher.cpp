#include "platform/physics/contact_dispatcher.h"

#include <exception>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace {

const char* HookName(const ContactEvent& event) {
  if (event.trigger) return event.kind == ContactEvent::Kind::Enter ? "OnTriggerEnter2D" : "OnTriggerExit2D";
  return event.kind == ContactEvent::Kind::Enter ? "OnCollisionEnter2D" : "OnCollisionExit2D";
}

Vector2 VelocityOf(const Rigidbody2D* body) { return body ? body->velocity() : Vector2{}; }

// A receiver gets nothing once it is inactive or on its way out.
bool CanReceive(const GameObject* object) {
  return object->activeInHierarchy() && !object->isDestroyQueued();
}

}  // namespace

ContactDispatcher::ContactDispatcher() {
  // A busy frame of the game stays well below this; beyond it the vectors grow once.
  pending_.reserve(256);
  delivering_.reserve(256);
}

void ContactDispatcher::Deliver() {
  delivering_.clear();
  delivering_.swap(pending_);
  for (const ContactEvent& event : delivering_) {
    // Both colliders must still exist; the other side is read again after
    // the first side's callbacks ran.
    if (!event.a || !event.b) continue;
    DeliverSide(event, event.a.get(), event.b.get(), false);
    if (!event.a || !event.b) continue;
    DeliverSide(event, event.b.get(), event.a.get(), true);
  }
  delivering_.clear();
}

void ContactDispatcher::DeliverSide(const ContactEvent& event, Collider2D* own, Collider2D* other,
                                    bool ownIsB) {
  GameObject* ownObject = own->gameObject();
  Rigidbody2D* ownBody = own->attachedRigidbody();
  GameObject* bodyObject = ownBody ? ownBody->gameObject() : nullptr;
  if (!CanReceive(ownObject) && !(bodyObject && bodyObject != ownObject && CanReceive(bodyObject))) return;

  Collision2D collision;
  if (!event.trigger) {
    Rigidbody2D* otherBody = other->attachedRigidbody();
    collision.gameObject = other->gameObject();
    collision.transform = other->transform();
    collision.collider = other;
    collision.otherCollider = own;
    collision.rigidbody = otherBody;
    collision.otherRigidbody = ownBody;
    collision.relativeVelocity = VelocityOf(otherBody) - VelocityOf(ownBody);
    collision.contactCount = event.pointCount;
    // The recorded normal points from a to b; each side sees it pointing at itself.
    Vector2 normal = ownIsB ? event.normal : -event.normal;
    for (int i = 0; i < event.pointCount; ++i)
      collision.contacts[static_cast<size_t>(i)] = {event.points[i], normal};
  }
  DeliverToObject(ownObject, event, other, &collision);
  // The body's object hears about its child colliders too.
  if (bodyObject && bodyObject != ownObject) DeliverToObject(bodyObject, event, other, &collision);
}

void ContactDispatcher::DeliverToObject(GameObject* receiver, const ContactEvent& event, Collider2D* other,
                                        const Collision2D* collision) {
  // Components added by a callback wait for the next contact.
  const size_t count = receiver->components().size();
  for (size_t i = 0; i < count && i < receiver->components().size(); ++i) {
    if (!CanReceive(receiver)) return;
    Component* component = receiver->components()[i].get();
    try {
      if (event.trigger) {
        if (event.kind == ContactEvent::Kind::Enter)
          component->OnTriggerEnter2D(other);
        else
          component->OnTriggerExit2D(other);
      } else {
        if (event.kind == ContactEvent::Kind::Enter)
          component->OnCollisionEnter2D(*collision);
        else
          component->OnCollisionExit2D(*collision);
      }
    } catch (const std::exception& error) {
      Log::Error(std::string(HookName(event)) + " of '" + receiver->name +
                 "' stopped by an error: " + error.what());
    } catch (...) {
      Log::Error(std::string(HookName(event)) + " of '" + receiver->name + "' stopped by an error");
    }
  }
}

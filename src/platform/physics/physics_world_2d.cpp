/*
 * Keeps a Box2D world in line with the engine's enabled colliders and bodies and turns what Box2D
 * finds into queued contact events. A fixed step pushes transforms into Box2D, steps it, writes
 * poses back, adds trigger overlaps and delivers the queue last. Point queries run the same sync
 * first, then narrow Box2D's candidates by layer and shape. Recorder, filter and queries all get
 * from a fixture to its collider through the pointer in the fixture's user data.
 */
#include "platform/physics/physics_world_2d.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/contact_dispatcher.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/trigger_overlap_tracker.h"

namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// A layer outside 0..31 counts as 0, so 40 and -1 both give 0; used directly they would shift or
// index out of range.
int LayerIndex(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

/// Records contacts as Box2D finds them; the step is never interrupted.
class ContactRecorder : public b2ContactListener {
 public:
  explicit ContactRecorder(ContactDispatcher& out) : out_(out) {}

  void BeginContact(b2Contact* contact) override { Record(contact, ContactEvent::Kind::Enter); }
  // Box2D also calls this outside Step, when a touching fixture is destroyed; the Exit then stays
  // queued until the next Deliver.
  void EndContact(b2Contact* contact) override { Record(contact, ContactEvent::Kind::Exit); }

 private:
  void Record(b2Contact* contact, ContactEvent::Kind kind) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    ContactEvent event;
    event.kind = kind;
    event.trigger = a->IsSensor() || b->IsSensor();
    event.a = ColliderOf(a);
    event.b = ColliderOf(b);
    // Sensor contacts have no manifold and an ended contact has no points left, so those events
    // keep pointCount 0. Box2D gives at most two points, which is what ContactEvent::points holds.
    if (kind == ContactEvent::Kind::Enter && !event.trigger) {
      b2WorldManifold manifold;
      contact->GetWorldManifold(&manifold);
      event.pointCount = contact->GetManifold()->pointCount;
      for (int i = 0; i < event.pointCount; ++i)
        event.points[i] = {manifold.points[i].x, manifold.points[i].y};
      event.normal = {manifold.normal.x, manifold.normal.y};
    }
    out_.Record(event);
  }

  ContactDispatcher& out_;
};

/// Layer matrix in place of Box2D's 16-bit categories (the game has 32 layers).
class LayerFilter : public b2ContactFilter {
 public:
  explicit LayerFilter(const PhysicsWorld2D& physics) : physics_(physics) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return physics_.LayersCollide(ColliderOf(a)->gameObject()->layer, ColliderOf(b)->gameObject()->layer);
  }

 private:
  const PhysicsWorld2D& physics_;
};

/// Broad-phase callback of the point queries.
class PointQuery : public b2QueryCallback {
 public:
  PointQuery(Vector2 point, uint32_t layerMask, std::vector<Collider2D*>& out)
      : point_(point), layerMask_(layerMask), out_(out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* collider = ColliderOf(fixture);
    // The shift binds tighter than the &: layer 5 with mask 0x20 gives 1 and passes, with mask
    // 0x10 it gives 0. Box2D reports by bounding box, so the collider's own test has to follow.
    if (collider && (layerMask_ >> LayerIndex(collider->gameObject()->layer) & 1u) &&
        collider->OverlapPoint(point_))
      out_.push_back(collider);
    return true;
  }

 private:
  Vector2 point_;
  uint32_t layerMask_;
  std::vector<Collider2D*>& out_;
};

}  // namespace

// Member order matters: recorder refers to dispatcher, and world comes after the listener and
// filter it points to, so it is destroyed before them.
struct PhysicsWorld2D::State {
  explicit State(const PhysicsWorld2D& physics) : recorder(dispatcher), filter(physics) {
    world.SetContactListener(&recorder);
    world.SetContactFilter(&filter);
  }
  ContactDispatcher dispatcher;
  ContactRecorder recorder;
  LayerFilter filter;
  TriggerOverlapTracker triggers;
  b2World world{b2Vec2(0, -9.81f)};
  std::vector<Collider2D*> queryResults;
};

// The filter only stores its reference to this half-built object. The mask must be filled before
// AdoptExisting brings in colliders; all bits set lets every pair of layers touch.
PhysicsWorld2D::PhysicsWorld2D() : state_(std::make_unique<State>(*this)) {
  std::fill(std::begin(collideMask_), std::end(collideMask_), 0xFFFFFFFFu);
  colliders_.reserve(256);
  bodies_.reserve(128);
  state_->queryResults.reserve(16);
  AdoptExisting();
}

PhysicsWorld2D::~PhysicsWorld2D() {
  // The World frees its objects before its systems, so these lists are
  // normally empty; anything left lets go of Box2D, which dies with State.
  for (Collider2D* c : colliders_) c->runtime_ = {};
  for (Rigidbody2D* b : bodies_) b->runtime_ = {};
}

PhysicsWorld2D* PhysicsWorld2D::Find() {
  return World::HasCurrent() ? World::Current().GetSystem<PhysicsWorld2D>() : nullptr;
}

b2World& PhysicsWorld2D::box2d() { return state_->world; }

const b2World& PhysicsWorld2D::box2dWorld() const { return state_->world; }

void PhysicsWorld2D::AdoptExisting() {
  if (!World::HasCurrent()) return;
  // Components enabled before the system was added: bodies first, so the
  // colliders find them.
  for (Component* c : World::Current().allComponents())
    if (auto* body = dynamic_cast<Rigidbody2D*>(c);
        body && body->isActiveAndEnabled() && !body->runtime_.world)
      body->CreateBody(*this);
  for (Component* c : World::Current().allComponents())
    if (auto* collider = dynamic_cast<Collider2D*>(c);
        collider && collider->isActiveAndEnabled() && !collider->runtime_.world)
      Register(collider);
}

void PhysicsWorld2D::FixedStep(float dt) {
  lastDt_ = dt;
  SyncTransforms();
  for (Rigidbody2D* body : bodies_) body->PrepareStep(dt);
  state_->world.Step(dt, velocityIterations, positionIterations);
  ++stepCount_;
  for (Rigidbody2D* body : bodies_) body->WriteBack();
  state_->triggers.Update(state_->world, *this, colliders_, state_->dispatcher);
  // Callbacks may enable or disable components, which changes bodies_ and colliders_; run inside
  // one of the loops above, they could invalidate its iterators.
  state_->dispatcher.Deliver();
}

void PhysicsWorld2D::SyncTransforms() {
  for (Rigidbody2D* body : bodies_) body->SyncPose();
  for (Collider2D* collider : colliders_) collider->SyncBeforeStep();
  // Mass comes last because ApplyMass works from the shapes, which the collider sync may just have
  // changed.
  for (Rigidbody2D* body : bodies_)
    if (body->runtime_.massDirty) body->ApplyMass();
}

Vector2 PhysicsWorld2D::gravity() const {
  b2Vec2 g = state_->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld2D::SetGravity(Vector2 gravity) {
  state_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
  // Box2D does not integrate sleeping bodies, so a resting body would ignore the new gravity until
  // something woke it.
  for (b2Body* b = state_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

// Keeps the matrix symmetric: ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5. A layer
// outside 0..31 changes nothing here, while LayersCollide reads it as 0.
void PhysicsWorld2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  uint32_t bitA = 1u << a, bitB = 1u << b;
  if (ignore) {
    collideMask_[a] &= ~bitB;
    collideMask_[b] &= ~bitA;
  } else {
    collideMask_[a] |= bitB;
    collideMask_[b] |= bitA;
  }
  RefilterAll();
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return !(collideMask_[a] >> b & 1u);
}

bool PhysicsWorld2D::LayersCollide(int a, int b) const {
  return collideMask_[LayerIndex(a)] >> LayerIndex(b) & 1u;
}

void PhysicsWorld2D::RefilterAll() {
  // Existing contacts are checked again at the next step.
  for (Collider2D* c : colliders_)
    if (c->runtime_.fixture) c->runtime_.fixture->Refilter();
}

// Only lists the collider; no fixture is made here. The order number grows with each registration,
// so a collider enabled again sorts after those already listed, while index is just its current
// slot.
void PhysicsWorld2D::Register(Collider2D* collider) {
  Collider2D::Runtime& r = collider->runtime_;
  r.world = this;
  r.index = static_cast<int>(colliders_.size());
  r.order = nextOrder_++;
  r.needsResolve = true;
  colliders_.push_back(collider);
}

// Moves the last entry into the gap: of four entries, removing index 1 puts entry 3 there and sets
// its index to 1. The final reset forgets the fixture pointer without destroying the fixture, so
// that has to happen before.
void PhysicsWorld2D::Unregister(Collider2D* collider) {
  Collider2D::Runtime& r = collider->runtime_;
  if (r.index >= 0 && r.index < static_cast<int>(colliders_.size()) && colliders_[r.index] == collider) {
    colliders_[r.index] = colliders_.back();
    colliders_[r.index]->runtime_.index = r.index;
    colliders_.pop_back();
  }
  r = {};
}

void PhysicsWorld2D::Register(Rigidbody2D* body) {
  Rigidbody2D::Runtime& r = body->runtime_;
  r.world = this;
  r.index = static_cast<int>(bodies_.size());
  bodies_.push_back(body);
}

// Same swap as for colliders, but only world and index are reset; the other runtime fields keep
// their values.
void PhysicsWorld2D::Unregister(Rigidbody2D* body) {
  Rigidbody2D::Runtime& r = body->runtime_;
  if (r.index >= 0 && r.index < static_cast<int>(bodies_.size()) && bodies_[r.index] == body) {
    bodies_[r.index] = bodies_.back();
    bodies_[r.index]->runtime_.index = r.index;
    bodies_.pop_back();
  }
  r.world = nullptr;
  r.index = -1;
}

void PhysicsWorld2D::ReattachUnder(const Rigidbody2D* body) {
  const Transform* root = body->transform();
  for (Collider2D* c : colliders_)
    if (c->transform()->IsChildOf(root)) c->runtime_.needsResolve = true;
}

void PhysicsWorld2D::DetachFrom(Rigidbody2D* body) {
  for (Collider2D* c : colliders_) {
    if (c->runtime_.rigidbody != body) continue;
    c->DestroyFixture();
    c->runtime_.rigidbody = nullptr;
    c->runtime_.needsResolve = true;
  }
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
  int count = OverlapPointAll(point, state_->queryResults, layerMask);
  return count > 0 ? state_->queryResults.front() : nullptr;
}

int PhysicsWorld2D::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, uint32_t layerMask) {
  results.clear();
  SyncTransforms();
  PointQuery query(point, layerMask, results);
  b2AABB box;
  // Box2D queries by box, so the point gets a tiny one: x = 2 spans 1.9999 to 2.0001.
  box.lowerBound.Set(point.x - 1e-4f, point.y - 1e-4f);
  box.upperBound.Set(point.x + 1e-4f, point.y + 1e-4f);
  state_->world.QueryAABB(&query, box);
  // The tree reports fixtures in no fixed order, and Unregister reshuffles colliders_, so the
  // registration number decides.
  std::sort(results.begin(), results.end(),
            [](const Collider2D* x, const Collider2D* y) { return x->runtime_.order < y->runtime_.order; });
  return static_cast<int>(results.size());
}

int PhysicsWorld2D::bodyCount() const { return state_->world.GetBodyCount(); }

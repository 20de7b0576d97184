/*
 * Links a component's settings to a live b2Body and carries poses both ways between that body and
 * the transform. Settings are stored in the component and also passed to the body while one
 * exists, so they survive disabling and can be set beforehand. For moving bodies, the transform
 * values of the last write are remembered: a difference before a step means code moved the object,
 * and a difference in the body's pose after it means the simulation did. PhysicsWorld2D calls
 * SyncPose, PrepareStep and WriteBack in that order around each step. Angles are degrees outside
 * and radians inside Box2D.
 */
#include "platform/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include "platform/engine/game_object.h"
#include "platform/engine/mathf.h"
#include "platform/physics/physics_world_2d.h"

namespace {

b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace

// runtime_ is missing from the list, so it takes its defaults and the copy starts without world,
// body or list slot. Sharing them would let two components destroy the same b2Body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Behaviour<Rigidbody2D>(other),
      bodyType_(other.bodyType_),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_),
      gravityScale_(other.gravityScale_),
      mass_(other.mass_),
      freezeRotation_(other.freezeRotation_),
      simulated_(other.simulated_) {}

Rigidbody2D::~Rigidbody2D() {
  // Normally OnDisable has already let go; this covers a body freed without it.
  if (runtime_.world) {
    runtime_.world->DetachFrom(this);
    DestroyBody();
  }
}

// Without a physics world the component simply stays body-less; AdoptExisting creates the body if
// the system is added later.
void Rigidbody2D::OnEnable() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) CreateBody(*world);
}

void Rigidbody2D::OnDisable() {
  if (!runtime_.world) return;
  // Kept in a local because DestroyBody unregisters the component, which clears runtime_.world
  // before the last call needs it.
  PhysicsWorld2D* world = runtime_.world;
  world->DetachFrom(this);
  DestroyBody();
  // Colliders of the subtree that stay enabled become body-less ones.
  world->ReattachUnder(this);
}

void Rigidbody2D::CreateBody(PhysicsWorld2D& world) {
  Runtime& r = runtime_;
  Transform* t = transform();
  Vector3 p = t->position();
  b2BodyDef def;
  def.type = ToBox2D(bodyType_);
  def.position.Set(p.x, p.y);
  def.angle = t->rotation() * Mathf::Deg2Rad;
  def.linearVelocity = ToB2(velocity_);
  def.angularVelocity = angularVelocity_ * Mathf::Deg2Rad;
  def.gravityScale = gravityScale_;
  def.fixedRotation = freezeRotation_;
  def.enabled = simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  r.body = world.box2d().CreateBody(&def);
  // Recording the current local values keeps the first SyncPose from taking the starting pose for
  // a move made by code.
  r.writtenPosition = t->localPosition;
  r.writtenRotation = t->localRotation;
  r.lastBodyPosition = {p.x, p.y};
  r.lastBodyAngle = def.angle;
  if (r.pendingForce != Vector2{}) r.body->ApplyForceToCenter(ToB2(r.pendingForce), true);
  if (r.pendingImpulse != Vector2{}) r.body->ApplyLinearImpulseToCenter(ToB2(r.pendingImpulse), true);
  r.pendingForce = r.pendingImpulse = Vector2{};
  // The colliders are not attached yet, so the mass is left for the end of the next
  // SyncTransforms.
  r.massDirty = true;
  world.Register(this);
  // Colliders of this subtree that were body-less (or on a body further up) move onto this one.
  world.ReattachUnder(this);
}

void Rigidbody2D::DestroyBody() {
  Runtime& r = runtime_;
  if (r.body) {
    // Keep what the body was doing, so a re-enabled body carries on.
    velocity_ = FromB2(r.body->GetLinearVelocity());
    angularVelocity_ = r.body->GetAngularVelocity() * Mathf::Rad2Deg;
    r.world->box2d().DestroyBody(r.body);
    r.body = nullptr;
  }
  // A move still queued is dropped, so a re-enabled body does not jump to an old target.
  r.moveQueued = r.restoreVelocity = false;
  // Last, because it clears r.world, which the destruction above still uses.
  r.world->Unregister(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (bodyType_ == type) return;
  bodyType_ = type;
  if (!runtime_.body) return;
  runtime_.body->SetType(ToBox2D(type));
  // SetType recomputes the mass from shape densities, so the configured mass has to be put back.
  ApplyMass();
}

Vector2 Rigidbody2D::velocity() const {
  // The steps change only the body's velocity; velocity_ is refreshed by SetVelocity and
  // DestroyBody, so it counts only while there is no body.
  return runtime_.body ? FromB2(runtime_.body->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  velocity_ = v;
  if (runtime_.body) runtime_.body->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return runtime_.body ? runtime_.body->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  // Box2D would still turn a body of fixed rotation by a spin given to it.
  angularVelocity_ = freezeRotation_ ? 0 : degreesPerSecond;
  if (runtime_.body) runtime_.body->SetAngularVelocity(angularVelocity_ * Mathf::Deg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (!runtime_.body) return;
  runtime_.body->SetGravityScale(scale);
  // A resting body must wake to start falling.
  if (scale != 0) runtime_.body->SetAwake(true);
}

void Rigidbody2D::SetMass(float mass) {
  mass_ = mass;
  ApplyMass();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (freeze) angularVelocity_ = 0;
  if (!runtime_.body) return;
  runtime_.body->SetFixedRotation(freeze);
  // SetFixedRotation resets the mass data as well, so the configured mass is applied again.
  ApplyMass();
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  if (runtime_.body) runtime_.body->SetEnabled(simulated);
}

// Without a body the vectors add up: (1, 0) and then (0, 2) leave (1, 2) pending. Forces and
// impulses are summed apart because a force is scaled by the step time and an impulse is not.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!runtime_.body) {
    (mode == ForceMode2D::Force ? runtime_.pendingForce : runtime_.pendingImpulse) += force;
    return;
  }
  if (mode == ForceMode2D::Force)
    runtime_.body->ApplyForceToCenter(ToB2(force), true);
  else
    runtime_.body->ApplyLinearImpulseToCenter(ToB2(force), true);
}

Vector2 Rigidbody2D::position() const {
  return runtime_.body ? FromB2(runtime_.body->GetPosition()) : transform()->position().xy();
}

float Rigidbody2D::rotation() const {
  return runtime_.body ? runtime_.body->GetAngle() * Mathf::Rad2Deg : transform()->rotation();
}

void Rigidbody2D::MovePosition(Vector2 target) {
  // A static body follows its transform, so the transform is what moves.
  if (!runtime_.body || bodyType_ == RigidbodyType2D::Static) {
    Vector3 p = transform()->position();
    transform()->SetPosition({target.x, target.y, p.z});
    return;
  }
  // Nothing moves until PrepareStep, and a second call before then replaces the target, so the
  // last one wins.
  runtime_.moveQueued = true;
  runtime_.moveTarget = target;
}

void Rigidbody2D::ApplyMass() {
  b2Body* body = runtime_.body;
  runtime_.massDirty = false;
  if (!body || body->GetType() != b2_dynamicBody) return;
  // The shapes give the centre and the spread of the mass; `mass` its amount.
  body->ResetMassData();
  b2MassData data;
  body->GetMassData(&data);
  // Box2D turns a mass of zero or less into 1, so such values become a very small positive mass
  // instead.
  float mass = mass_ > 0 ? mass_ : 1e-4f;
  // Inertia grows in proportion to mass for a given shape. Shapes giving mass 4 and inertia 2 with
  // a set mass of 1 end up with inertia 0.5. The test avoids dividing by zero when the shapes
  // contribute no mass.
  if (data.mass > 0) data.I *= mass / data.mass;
  data.mass = mass;
  body->SetMassData(&data);
}

void Rigidbody2D::SyncPose() {
  Runtime& r = runtime_;
  if (!r.body) return;
  Transform* t = transform();
  if (r.body->GetType() == b2_staticBody) {
    Vector3 p = t->position();
    float angle = t->rotation() * Mathf::Deg2Rad;
    const b2Vec2& bp = r.body->GetPosition();
    // Compared in world space, so a static body also follows a moved parent. Skipping equal poses
    // saves needless broad-phase updates.
    if (bp.x != p.x || bp.y != p.y || r.body->GetAngle() != angle)
      r.body->SetTransform(b2Vec2(p.x, p.y), angle);
    return;
  }
  // Compared in local space, so moving only a parent does not teleport this body. Exact comparison
  // works because the stored values were read from this same transform.
  if (t->localPosition == r.writtenPosition && t->localRotation == r.writtenRotation) return;
  // Code moved the object: the body jumps there, keeping its velocity.
  Vector3 p = t->position();
  float angle = t->rotation() * Mathf::Deg2Rad;
  r.body->SetTransform(b2Vec2(p.x, p.y), angle);
  r.body->SetAwake(true);
  r.writtenPosition = t->localPosition;
  r.writtenRotation = t->localRotation;
  r.lastBodyPosition = {p.x, p.y};
  r.lastBodyAngle = angle;
}

void Rigidbody2D::PrepareStep(float dt) {
  Runtime& r = runtime_;
  if (!r.body || !r.moveQueued) return;
  r.moveQueued = false;
  // The distance left decides how to move. With dt 0.02 and 0.5 units to go, a kinematic body gets
  // a speed of 25 units per second for this one step and arrives exactly. The 0.99 keeps it just
  // under the limit at which Box2D would cut the travel short.
  b2Vec2 delta = ToB2(r.moveTarget) - r.body->GetPosition();
  // Box2D moves a body at most b2_maxTranslation per step; farther is a jump.
  if (r.body->GetType() == b2_kinematicBody && dt > 0 && delta.Length() < 0.99f * b2_maxTranslation) {
    // Travel there during the step, so what is in the way gets pushed.
    r.velocityBeforeMove = FromB2(r.body->GetLinearVelocity());
    r.body->SetLinearVelocity((1.0f / dt) * delta);
    r.restoreVelocity = true;
  } else {
    r.body->SetTransform(ToB2(r.moveTarget), r.body->GetAngle());
    r.body->SetAwake(true);
  }
}

void Rigidbody2D::WriteBack() {
  Runtime& r = runtime_;
  if (!r.body || r.body->GetType() == b2_staticBody) return;
  // Done before the early return below, so the borrowed travel speed never outlives its step, even
  // if the pose did not change.
  if (r.restoreVelocity) {
    r.body->SetLinearVelocity(ToB2(r.velocityBeforeMove));
    r.restoreVelocity = false;
  }
  Vector2 p = FromB2(r.body->GetPosition());
  float angle = r.body->GetAngle();
  if (p == r.lastBodyPosition && angle == r.lastBodyAngle) return;
  Transform* t = transform();
  if (p != r.lastBodyPosition) {
    // Box2D knows no z, so the object keeps its own. Without a parent the local z is already the
    // world z.
    float z = t->parent() ? t->position().z : t->localPosition.z;
    t->SetPosition({p.x, p.y, z});
  }
  if (angle != r.lastBodyAngle) t->SetRotation(angle * Mathf::Rad2Deg);
  r.lastBodyPosition = p;
  r.lastBodyAngle = angle;
  // Read back from the transform instead of computed, so rounding in the conversions is not
  // mistaken for a move by code at the next SyncPose.
  r.writtenPosition = t->localPosition;
  r.writtenRotation = t->localRotation;
}

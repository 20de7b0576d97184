#include "platform/physics/collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/mathf.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace {

// Below these the shape is not simulated: Box2D cannot build polygons
// thinner than its welding tolerance (0.5 * b2_linearSlop).
constexpr float kMinHalfExtent = 0.003f;
constexpr float kMinRadius = 0.002f;
// Slow contacts still bounce: Box2D's default of 1 unit per second would
// swallow the bounce of a slow ball.
constexpr float kRestitutionThreshold = 0.01f;
// Shapes computed in a body's space carry rounding noise; smaller changes are none.
constexpr float kShapeTolerance = 1e-5f;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

bool Near(Vector2 a, Vector2 b) {
  return std::fabs(a.x - b.x) <= kShapeTolerance && std::fabs(a.y - b.y) <= kShapeTolerance;
}

bool SameShape(const Collider2D::Shape& a, const Collider2D::Shape& b) {
  return Near(a.center, b.center) && std::fabs(a.radius - b.radius) <= kShapeTolerance &&
         Near(a.axisX, b.axisX) && Near(a.axisY, b.axisY);
}

// Box2D keeps a skin of b2_polygonRadius around polygons; the box is pulled
// in by it so that contacts happen at the edges as drawn.
void BuildPolygon(const Collider2D::Shape& s, b2PolygonShape& polygon) {
  Vector2 u = s.axisX, v = s.axisY;
  float area = std::fabs(Cross(u, v));
  float du = area / v.magnitude();  // centre to the edges at +-u
  float dv = area / u.magnitude();  // centre to the edges at +-v
  u *= 1.0f - std::min(b2_polygonRadius, 0.5f * du) / du;
  v *= 1.0f - std::min(b2_polygonRadius, 0.5f * dv) / dv;
  b2Vec2 center(s.center.x, s.center.y);
  if (std::fabs(Vector2::Dot(u, v)) <= 1e-6f * u.magnitude() * v.magnitude()) {
    polygon.SetAsBox(u.magnitude(), v.magnitude(), center, std::atan2(u.y, u.x));
    return;
  }
  // Sheared by a non-uniform parent scale: a parallelogram.
  b2Vec2 corners[4] = {center + b2Vec2(u.x + v.x, u.y + v.y), center + b2Vec2(-u.x + v.x, -u.y + v.y),
                       center + b2Vec2(-u.x - v.x, -u.y - v.y), center + b2Vec2(u.x - v.x, u.y - v.y)};
  polygon.Set(corners, 4);
}

bool Degenerate(const Collider2D::Shape& s) {
  if (s.isCircle) return !(s.radius >= kMinRadius);
  float area = std::fabs(Cross(s.axisX, s.axisY));
  float lu = s.axisX.magnitude(), lv = s.axisY.magnitude();
  if (!(lu > 0 && lv > 0)) return true;
  return !(area / lv >= kMinHalfExtent && area / lu >= kMinHalfExtent);
}

}  // namespace

Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      offset(other.offset),
      sharedMaterial(other.sharedMaterial),
      isTrigger_(other.isTrigger_) {}

Collider2D::~Collider2D() {
  // Normally OnDisable has already let go; this covers a collider freed without it.
  if (runtime_.world) {
    DestroyFixture();
    runtime_.world->Unregister(this);
  }
}

void Collider2D::SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return runtime_.fixture ? runtime_.rigidbody : FindOwner();
}

Rigidbody2D* Collider2D::FindOwner() const {
  for (const Transform* t = transform(); t; t = t->parent())
    for (const auto& component : t->gameObject()->components())
      if (auto* body = dynamic_cast<Rigidbody2D*>(component.get()); body && body->hasBody()) return body;
  return nullptr;
}

Bounds2D Collider2D::bounds() const {
  Shape s = ShapeUnder(transform()->localToWorld());
  Vector2 half = s.isCircle ? Vector2{s.radius, s.radius}
                            : Vector2{std::fabs(s.axisX.x) + std::fabs(s.axisY.x),
                                      std::fabs(s.axisX.y) + std::fabs(s.axisY.y)};
  return {s.center - half, s.center + half};
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  if (!isActiveAndEnabled()) return false;
  Shape s = ShapeUnder(transform()->localToWorld());
  Vector2 d = point - s.center;
  if (s.isCircle) return d.sqrMagnitude() <= s.radius * s.radius;
  // Solve d = alpha * axisX + beta * axisY; inside when both lie in [-1, 1].
  float det = Cross(s.axisX, s.axisY);
  if (std::fabs(det) < 1e-12f) return false;
  float alpha = Cross(d, s.axisY) / det;
  float beta = Cross(s.axisX, d) / det;
  return std::fabs(alpha) <= 1.0f && std::fabs(beta) <= 1.0f;
}

void Collider2D::OnEnable() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->Register(this);
}

void Collider2D::OnDisable() {
  if (!runtime_.world) return;
  DestroyFixture();
  runtime_.world->Unregister(this);
}

bool Collider2D::BodySpaceShape(Shape& out, Vector2& origin, float& angle) const {
  Affine2D world = transform()->localToWorld();
  Affine2D m;
  if (const Rigidbody2D* body = runtime_.rigidbody) {
    const b2Transform& xf = body->runtime_.body->GetTransform();
    // Inverse of the body's rigid pose, then the object's full matrix.
    Affine2D inverse;
    inverse.a = xf.q.c;
    inverse.b = -xf.q.s;
    inverse.c = xf.q.s;
    inverse.d = xf.q.c;
    inverse.tx = -(xf.q.c * xf.p.x + xf.q.s * xf.p.y);
    inverse.ty = -(-xf.q.s * xf.p.x + xf.q.c * xf.p.y);
    m = inverse * world;
  } else {
    // Its own body sits at the object's pivot, turned with it; the shape
    // keeps only the scale (and any shear of a non-uniform parent).
    origin = {world.tx, world.ty};
    angle = transform()->rotation() * Mathf::Deg2Rad;
    // Most blocks are never turned; skip the trigonometry for them.
    float cs = angle == 0 ? 1.0f : std::cos(angle), sn = angle == 0 ? 0.0f : std::sin(angle);
    m.a = cs * world.a + sn * world.b;
    m.b = -sn * world.a + cs * world.b;
    m.c = cs * world.c + sn * world.d;
    m.d = -sn * world.c + cs * world.d;
  }
  out = ShapeUnder(m);
  return !Degenerate(out);
}

void Collider2D::CreateFixture(const Shape& shape, Vector2 origin, float angle) {
  Runtime& r = runtime_;
  b2Body* body = nullptr;
  if (r.rigidbody) {
    body = r.rigidbody->runtime_.body;
  } else {
    if (!r.ownBody) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position.Set(origin.x, origin.y);
      def.angle = angle;
      r.ownBody = r.world->box2d().CreateBody(&def);
    }
    body = r.ownBody;
  }
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2FixtureDef def;
  if (shape.isCircle) {
    circle.m_p.Set(shape.center.x, shape.center.y);
    circle.m_radius = shape.radius;
    def.shape = &circle;
  } else {
    BuildPolygon(shape, polygon);
    def.shape = &polygon;
  }
  def.friction = sharedMaterial.friction;
  def.restitution = sharedMaterial.bounciness;
  def.restitutionThreshold = kRestitutionThreshold;
  def.density = 1;
  def.isSensor = isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  r.fixture = body->CreateFixture(&def);
  r.fixtureSerial = r.world->NextFixtureSerial();
  r.shape = shape;
  r.material = sharedMaterial;
  r.layer = gameObject()->layer;
  r.trigger = isTrigger_;
  if (r.rigidbody) r.rigidbody->runtime_.massDirty = true;
}

void Collider2D::UpdateShape(const Shape& shape) {
  Runtime& r = runtime_;
  // In place, so the contacts (and the overlaps a trigger already reported) live on.
  b2Shape* current = r.fixture->GetShape();
  if (shape.isCircle) {
    auto* circle = static_cast<b2CircleShape*>(current);
    circle->m_p.Set(shape.center.x, shape.center.y);
    circle->m_radius = shape.radius;
  } else {
    BuildPolygon(shape, *static_cast<b2PolygonShape*>(current));
  }
  r.shape = shape;
  // Re-synchronises the broad-phase proxies with the new extent.
  b2Body* body = r.fixture->GetBody();
  body->SetTransform(body->GetPosition(), body->GetAngle());
  if (r.rigidbody) r.rigidbody->runtime_.massDirty = true;
}

void Collider2D::DestroyFixture() {
  Runtime& r = runtime_;
  if (r.fixture) {
    r.fixture->GetBody()->DestroyFixture(r.fixture);
    r.fixture = nullptr;
    if (r.rigidbody) r.rigidbody->runtime_.massDirty = true;
  }
  if (r.ownBody) {
    r.world->box2d().DestroyBody(r.ownBody);
    r.ownBody = nullptr;
  }
}

void Collider2D::SyncBeforeStep() {
  Runtime& r = runtime_;
  if (r.needsResolve) {
    Rigidbody2D* owner = FindOwner();
    if (owner != r.rigidbody) DestroyFixture();
    r.rigidbody = owner;
    r.needsResolve = false;
  }
  Shape shape;
  Vector2 origin;
  float angle = 0;
  if (!BodySpaceShape(shape, origin, angle)) {
    DestroyFixture();
    return;
  }
  if (r.fixture && r.trigger != isTrigger_) DestroyFixture();
  if (!r.fixture) {
    CreateFixture(shape, origin, angle);
    return;
  }
  if (r.ownBody) {
    const b2Vec2& p = r.ownBody->GetPosition();
    if (p.x != origin.x || p.y != origin.y || r.ownBody->GetAngle() != angle)
      r.ownBody->SetTransform(b2Vec2(origin.x, origin.y), angle);
  }
  if (!SameShape(shape, r.shape)) UpdateShape(shape);
  if (!(r.material == sharedMaterial)) {
    r.material = sharedMaterial;
    r.fixture->SetFriction(sharedMaterial.friction);
    r.fixture->SetRestitution(sharedMaterial.bounciness);
    // Contacts mix the surfaces when they start; mix again.
    for (b2ContactEdge* edge = r.fixture->GetBody()->GetContactList(); edge; edge = edge->next) {
      b2Contact* contact = edge->contact;
      if (contact->GetFixtureA() == r.fixture || contact->GetFixtureB() == r.fixture) {
        contact->ResetFriction();
        contact->ResetRestitution();
      }
    }
  }
  if (r.layer != gameObject()->layer) {
    r.layer = gameObject()->layer;
    r.fixture->Refilter();
  }
}

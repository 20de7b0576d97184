#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/mathf.h"

Affine2D Affine2D::operator*(const Affine2D& o) const {
  Affine2D r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  r.tz = tz + o.tz;
  return r;
}

Affine2D Affine2D::Inverse() const {
  float det = a * d - b * c;
  Affine2D r;
  if (std::fabs(det) < 1e-20f) {
    // A zero scale collapses the plane onto a line (or a point). The
    // pseudo-inverse keeps what is left: the nearest point that can be
    // reached, with the collapsed coordinate 0. Of rank one, it is the
    // transpose over the sum of the squares.
    float norm = a * a + b * b + c * c + d * d;
    float inv = norm > 1e-30f ? 1.0f / norm : 0.0f;
    r.a = a * inv;
    r.b = c * inv;
    r.c = b * inv;
    r.d = d * inv;
  } else {
    float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
  }
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  r.tz = -tz;
  return r;
}

namespace {
Affine2D LocalMatrix(Vector3 pos, float degrees, Vector3 scale) {
  // Most objects are not turned: skip the trigonometry for them.
  float cs = 1, sn = 0;
  if (degrees != 0) {
    float rad = degrees * Mathf::Deg2Rad;
    cs = std::cos(rad);
    sn = std::sin(rad);
  }
  Affine2D m;
  m.a = cs * scale.x;
  m.b = sn * scale.x;
  m.c = -sn * scale.y;
  m.d = cs * scale.y;
  m.tx = pos.x;
  m.ty = pos.y;
  m.tz = pos.z;
  return m;
}
}  // namespace

Affine2D Transform::localToWorld() const {
  Affine2D m = LocalMatrix(localPosition, localRotation, localScale);
  for (const Transform* p = parent_; p; p = p->parent_) m = LocalMatrix(p->localPosition, p->localRotation, p->localScale) * m;
  return m;
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition;
  return parent_->localToWorld().Apply(localPosition);
}

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? parent_->localToWorld().Inverse().Apply(world) : world;
}

float Transform::rotation() const {
  float r = localRotation;
  for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation;
  return r;
}

void Transform::SetRotation(float worldDegrees) { localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0); }

Vector3 Transform::lossyScale() const {
  Affine2D m = localToWorld();
  float sz = localScale.z;
  for (const Transform* p = parent_; p; p = p->parent_) sz *= p->localScale.z;
  float sx = std::sqrt(m.a * m.a + m.b * m.b);
  float sy = std::sqrt(m.c * m.c + m.d * m.d);
  // Keep the sign of a mirrored axis.
  if (m.a * m.d - m.b * m.c < 0) sy = -sy;
  return {sx, sy, sz};
}

Vector2 Transform::up() const {
  float rad = rotation() * Mathf::Deg2Rad;
  return {-std::sin(rad), std::cos(rad)};
}

Vector2 Transform::right() const {
  float rad = rotation() * Mathf::Deg2Rad;
  return {std::cos(rad), std::sin(rad)};
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  if (parent && parent->IsChildOf(this)) return false;
  const Affine2D world = localToWorld();
  const Vector3 worldPos = position();
  const float worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    localScale = ScaleKeeping(world, worldScale);
  }
  owner_->OnParentChanged();
  return true;
}

Vector3 Transform::ScaleKeeping(const Affine2D& world, Vector3 worldScale) const {
  Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
  float sz = worldScale.z / (std::fabs(ps.z) < 1e-20f ? 1.0f : ps.z);
  Affine2D p = parent_ ? parent_->localToWorld() : Affine2D{};
  if (std::fabs(p.a * p.d - p.b * p.c) < 1e-20f) {
    // A collapsed parent keeps nothing; divide by the axes that are left.
    auto safe = [](float v) { return std::fabs(v) < 1e-20f ? 1.0f : v; };
    return {worldScale.x / safe(ps.x), worldScale.y / safe(ps.y), sz};
  }
  // The local map that keeps the world one, read along the local axes: exact
  // whenever a rotation and a scale can express it (no shear needed), which
  // a per-axis division is not once the parent is turned against the child.
  Affine2D local = p.Inverse() * world;
  float cs = 1, sn = 0;
  if (localRotation != 0) {
    cs = std::cos(localRotation * Mathf::Deg2Rad);
    sn = std::sin(localRotation * Mathf::Deg2Rad);
  }
  return {local.a * cs + local.b * sn, -local.c * sn + local.d * cs, sz};
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_ = nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_->children_.push_back(this);
}

Transform* Transform::Find(const std::string& childName) const {
  for (Transform* child : children_)
    if (child->gameObject()->name == childName) return child;
  return nullptr;
}

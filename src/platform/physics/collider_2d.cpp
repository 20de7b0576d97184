#include "platform/physics/collider_2d.h"

#include "platform/engine/game_object.h"

Collider2D::Collider2D(const Collider2D& other)
    : Component(other), offset(other.offset), sharedMaterial(other.sharedMaterial), isTrigger_(other.isTrigger_) {}
Collider2D::~Collider2D() = default;
void Collider2D::SetIsTrigger(bool t) { isTrigger_ = t; }
Rigidbody2D* Collider2D::attachedRigidbody() const { return nullptr; }
Bounds2D Collider2D::bounds() const { return {}; }
bool Collider2D::OverlapPoint(Vector2) const { return false; }
void Collider2D::OnEnable() {}
void Collider2D::OnDisable() {}

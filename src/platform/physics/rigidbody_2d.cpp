#include "platform/physics/rigidbody_2d.h"

#include "platform/engine/game_object.h"

Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Behaviour<Rigidbody2D>(other),
      bodyType_(other.bodyType_),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_),
      gravityScale_(other.gravityScale_),
      mass_(other.mass_),
      freezeRotation_(other.freezeRotation_),
      simulated_(other.simulated_) {}
Rigidbody2D::~Rigidbody2D() = default;
void Rigidbody2D::SetBodyType(RigidbodyType2D type) { bodyType_ = type; }
Vector2 Rigidbody2D::velocity() const { return velocity_; }
void Rigidbody2D::SetVelocity(Vector2 v) { velocity_ = v; }
float Rigidbody2D::angularVelocity() const { return angularVelocity_; }
void Rigidbody2D::SetAngularVelocity(float d) { angularVelocity_ = d; }
void Rigidbody2D::SetGravityScale(float s) { gravityScale_ = s; }
void Rigidbody2D::SetMass(float m) { mass_ = m; }
void Rigidbody2D::SetFreezeRotation(bool f) { freezeRotation_ = f; }
void Rigidbody2D::SetSimulated(bool s) { simulated_ = s; }
void Rigidbody2D::AddForce(Vector2, ForceMode2D) {}
Vector2 Rigidbody2D::position() const { return transform()->position().xy(); }
float Rigidbody2D::rotation() const { return transform()->rotation(); }
void Rigidbody2D::MovePosition(Vector2) {}
void Rigidbody2D::OnEnable() {}
void Rigidbody2D::OnDisable() {}

/*
 * Keeps a ball moving during flight and retires it at the bottom boundary. Update restarts a ball
 * that is slow on both axes, while the collision handler bends flat bounces downward. The boundary
 * trigger hides the ball, resets it through ResetBall and lowers the player's count of balls in
 * play.
 */
#include "play/ball.h"

#include <cmath>

#include "economy/statistics.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "play/game_manager.h"
#include "play/player.h"
#include "play/sound_manager.h"

namespace {
/// Below this speed on both axes a ball counts as stuck.
constexpr float kSlowSpeed = 4.5f;
/// A bounce leaving with less vertical speed than this is nudged downward.
constexpr float kFlatSpeed = 1;
// Larger than kFlatSpeed, so even a slightly rising bounce ends up falling: 0.5 becomes -1.5.
constexpr float kFlatNudge = 2;
}  // namespace

void Ball::Start() { rb = GetComponent<Rigidbody2D>(); }

void Ball::OnEnable() {
  if (GameManager::_instance && GameManager::_instance->boostTime > 5 && trailBooster) trailBooster->SetActive(true);
}

void Ball::Update() {
  if (!rb || !Statistics::_instance) return;
  Vector2 v = rb->velocity();
  // Both axes must be slow, so a ball at (6, 0) is left alone here.
  if (std::fabs(v.x) < kSlowSpeed && std::fabs(v.y) < kSlowSpeed)
    rb->SetVelocity(Vector2(0, -Statistics::_instance->ballSpeed));
}

void Ball::OnCollisionEnter2D(const Collision2D& collision) {
  // `rb` is set only in Start, so a contact before that looks the body up directly.
  Rigidbody2D* body = rb ? rb.get() : GetComponent<Rigidbody2D>();
  if (body) {
    Vector2 v = body->velocity();
    if (-kFlatSpeed < v.y && v.y < kFlatSpeed) body->SetVelocity(v + Vector2(0, -kFlatNudge));
  }
  if (collision.gameObject && collision.gameObject->CompareTag("Block") && SoundManager::_instance &&
      SoundManager::_instance->hasSound && music)
    music->Play();
}

void Ball::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag("Boundary")) return;
  gameObject()->SetActive(false);
  ResetBall();
  if (Player::_instance) Player::_instance->ballsInGame -= 1;
}

void Ball::ResetBall() {
  if (trail) trail->SetActive(false);
  if (trailBooster) trailBooster->SetActive(false);
  if (auto* collider = GetComponent<CircleCollider2D>()) collider->SetIsTrigger(false);
  Rigidbody2D* body = rb ? rb.get() : GetComponent<Rigidbody2D>();
  if (body) body->SetGravityScale(0);
}

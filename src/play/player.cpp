#include "play/player.h"

#include <cmath>

#include "economy/statistics.h"
#include "economy/play_field_hooks.h"
#include "platform/engine/mathf.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"
#include "play/ball.h"
#include "play/game_manager.h"

namespace {
/// A shot ball is drawn at this fraction of the template's size.
constexpr float kBallScale = 1 / 6.5f;
/// Recalled balls leave toward the muzzle at this speed.
constexpr float kRecallSpeed = 7;
/// The cannon's picture stops this many degrees from vertical.
constexpr float kMaxCannonAngle = 75;
/// A hold must last longer than this before the cannon turns.
constexpr float kAimDelay = 0.1f;
}  // namespace

// The economy's ball colour reaches the current cannon's balls.
[[maybe_unused]] const bool kBallHookInstalled = [] {
  PlayFieldHooks::forEachBall = [](void (*visit)(GameObject*)) {
    Player* cannon = Player::_instance.get();
    if (!cannon) return;
    visit(cannon->ballTemplate.get());
    for (const Ref<GameObject>& ball : cannon->ballPool) visit(ball.get());
  };
  return true;
}();

void Player::Awake() { _instance = this; }

void Player::Start() {
  ballPool.clear();
  difference = Vector2(0, 1);
}

void Player::Update() {
  ballReturnTimer += Time::deltaTime();
  Rotate();
  Shoot();
}

void Player::StopAiming() {
  if (trajectories) trajectories->SetActive(false);
  trajectoryTimer = 0;
}

void Player::Rotate() {
  if (!Input::GetMouseButton(0)) {
    StopAiming();
    return;
  }
  if (EventSystem::IsPointerOverUI()) {
    StopAiming();
    return;
  }
  Vector3 pointer = Input::mousePosition();
  // The bottom fifth of the screen belongs to the buttons under the cannon.
  if (!(pointer.y > static_cast<float>((Screen::height() / 10) * 2))) {
    StopAiming();
    return;
  }
  if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began) {
    // The frame a finger lands does not count toward the hold.
    if (EventSystem::IsPointerOverUI()) return;
  } else {
    trajectoryTimer += Time::deltaTime();
  }
  if (!(trajectoryTimer > kAimDelay) || isBlockTapped) return;

  if (trajectories) trajectories->SetActive(true);
  Camera* camera = Camera::main();
  if (!camera) return;
  Vector3 target = camera->ScreenToWorldPoint(pointer);
  Vector2 toward = (target - transform()->position()).xy();
  // A point on the cannon itself gives no direction; keep the last one.
  if (toward.sqrMagnitude() < 1e-12f) return;
  difference = toward.normalized();
  float angle = std::atan2(difference.y, difference.x) * 57.29578f - 90;
  // Only the picture is clamped: balls fly along the unclamped direction.
  transform()->SetRotation(Mathf::Clamp(angle, -kMaxCannonAngle, kMaxCannonAngle));
}

void Player::Shoot() {
  if (GameManager::_instance && GameManager::_instance->isPaused) return;
  shooterTimer += Time::deltaTime();
  Statistics* stats = Statistics::_instance.get();
  if (!stats) return;
  if (shooterTimer < 1 / stats->fireRate || ballsInGame >= stats->maxBallNum) return;
  shooterTimer = 0;  // any excess is dropped: at most one ball per frame

  GameObject* ball = GetBallFromPool();
  if (!ball) return;
  ball->SetActive(true);
  Transform* placed = ball->transform();
  placed->SetPosition(fireTransform ? fireTransform->position() : transform()->position());
  placed->SetRotation(transform()->rotation());
  placed->localScale = Vector3(kBallScale, kBallScale, kBallScale);
  if (Ball* shot = ball->GetComponent<Ball>()) shot->damage = stats->ballDamage;
  if (Rigidbody2D* body = ball->GetComponent<Rigidbody2D>()) body->SetVelocity(difference * stats->ballSpeed);
  ballsInGame += 1;
}

GameObject* Player::GetBallFromPool() {
  for (const Ref<GameObject>& pooled : ballPool)
    if (pooled && !pooled->activeSelf()) return pooled.get();
  if (!ballTemplate) return nullptr;
  GameObject* made = Instantiate(ballTemplate.get());
  ballPool.push_back(made);
  return made;
}

void Player::BallsReturn() {
  if (ballReturnTimer < 1) return;
  ballReturnTimer = 0;
  Vector3 muzzle = fireTransform ? fireTransform->position() : transform()->position();
  FindObjectsOfType(returning_);
  for (Ball* ball : returning_) {
    if (auto* collider = ball->GetComponent<CircleCollider2D>()) collider->SetIsTrigger(true);
    if (auto* body = ball->GetComponent<Rigidbody2D>()) {
      body->SetGravityScale(1);
      body->SetVelocity((muzzle - ball->transform()->position()).xy().normalized() * kRecallSpeed);
    }
    if (ball->trail) ball->trail->SetActive(true);
  }
}

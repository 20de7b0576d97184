#include "play/laser.h"

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "play/game_manager.h"

namespace {

// The beam grows and shrinks at this many world units per second.
constexpr float kBeamRate = 80;
// The beam turns back once its half-length passes this.
constexpr float kBeamReach = 7;
// The beam collider's length per unit of half-length (the pick-up is scaled 0.2).
constexpr float kColliderPerUnit = 40;

}  // namespace

void Laser::Start() {
  // The manager registers itself as it wakes: no walk over the scene's
  // objects when a whole wave starts in one frame.
  gm = GameManager::_instance;
  const Color c = gm->colors[Random::Range(0, static_cast<int>(gm->colors.size()))];
  if (lineRenderer) {
    lineRenderer->startColor = c;
    lineRenderer->endColor = c;
  }
  if (sp1) sp1->color = c;
  if (sp2) sp2->color = c;
}

void Laser::Update() {
  const Vector3 at = transform()->position();
  const float l = lineLength;
  const Vector3 along = isVertical ? Vector3(0, l, 0) : Vector3(l, 0, 0);
  if (lineRenderer) {
    lineRenderer->SetPosition(0, Vector3(at.x, at.y, 0) - along);
    lineRenderer->SetPosition(1, Vector3(at.x, at.y, 0) + along);
  }
  if (collider) {
    collider->transform()->localScale =
        isVertical ? Vector3(1, kColliderPerUnit * l, 1) : Vector3(kColliderPerUnit * l, 1, 1);
  }
}

void Laser::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag("Ball")) return;
  // A ball touching the pick-up during a beam is ignored.
  if (!inUsage) StartCoroutine(LaserUp());
}

Routine Laser::LaserUp() {
  inUsage = true;
  float t = 0;
  do {
    t += kBeamRate * Time::deltaTime();
    lineLength = t;
    co_await NextFrame();
  } while (t <= kBeamReach);
  while (t > 0) {
    t -= kBeamRate * Time::deltaTime();
    lineLength = t;
    co_await NextFrame();
  }
  lineLength = 0;
  inUsage = false;
}

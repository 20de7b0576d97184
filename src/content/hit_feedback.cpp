#include "content/hit_feedback.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "play/block.h"

void HitFeedback::Awake() {
  token_ = Block::onHit.Add([this](Vector3 position, bool destroyed) { OnHit(position, destroyed); });
}

void HitFeedback::Start() {
  // Sized once, before the first hit.
  flights_.assign(coins.size(), Flight{});
}

void HitFeedback::OnDestroy() { Block::onHit.Remove(token_); }

void HitFeedback::OnHit(Vector3 position, bool destroyed) {
  // The particles live in world space: the systems stay put and emit where the hit is.
  if (ParticleSystem* s = sparks.get()) s->EmitAt(position.xy(), destroyed ? kSparksPerBurst : kSparksPerHit);
  if (ParticleSystem* f = flash.get()) f->EmitAt(position.xy(), 1);
  if (!destroyed) return;
  shakeLeft_ = kShakeTime;
  LaunchCoin(position);
}

int HitFeedback::coinsFlying() const {
  int flying = 0;
  for (const Flight& f : flights_) flying += f.t < 1 ? 1 : 0;
  return flying;
}

void HitFeedback::LaunchCoin(Vector3 worldPosition) {
  if (coins.empty() || !view || !counter) return;
  if (flights_.size() != coins.size()) flights_.assign(coins.size(), Flight{});
  // The oldest coin is reused when all are in the air.
  const size_t i = nextCoin_;
  nextCoin_ = (nextCoin_ + 1) % coins.size();
  const Vector3 screen = view->WorldToScreenPoint(worldPosition);
  flights_[i] = Flight{{screen.x, screen.y}, 0};
  if (coins[i]) coins[i]->gameObject()->SetActive(true);
}

void HitFeedback::LateUpdate() {
  Shake();
  FlyCoins();
}

void HitFeedback::Shake() {
  // Nothing to take back and nothing to shake: most frames stop here.
  if (!view || (shakeLeft_ <= 0 && shakeOffset_ == Vector3())) return;
  Transform* camera = view->transform();
  // Take back last frame's offset first, so the camera's own place is kept
  // whoever else moves it.
  camera->localPosition = camera->localPosition - shakeOffset_;
  shakeOffset_ = Vector3();
  if (shakeLeft_ <= 0) return;
  shakeLeft_ = std::fmax(0.0f, shakeLeft_ - Time::unscaledDeltaTime());
  const float reach = kShakeReach * shakeLeft_ / kShakeTime;
  const float now = Time::unscaledTime();
  shakeOffset_ = Vector3(reach * std::sin(now * 91.0f), reach * std::cos(now * 73.0f), 0);
  camera->localPosition = camera->localPosition + shakeOffset_;
}

void HitFeedback::FlyCoins() {
  if (!counter || coinsFlying() == 0) return;
  const Vector3 target3 = counter->transform()->position();
  const Vector2 target{target3.x, target3.y};
  for (size_t i = 0; i < flights_.size(); ++i) {
    Flight& f = flights_[i];
    RectTransform* coin = coins[i].get();
    if (!coin || f.t >= 1) continue;
    f.t = std::fmin(1.0f, f.t + Time::unscaledDeltaTime() / kCoinFlight);
    if (f.t >= 1) {
      coin->gameObject()->SetActive(false);
      continue;
    }
    // Eased in, on a slight arc: it lifts off, then rushes to the counter.
    const float e = f.t * f.t;
    const float arc = 60.0f * std::sin(f.t * 3.14159265f);
    Vector2 pixels{f.from.x + (target.x - f.from.x) * e + arc, f.from.y + (target.y - f.from.y) * e};
    // Canvas units: the root's scale turns them into pixels.
    const float scale = coin->transform()->parent() ? coin->transform()->parent()->lossyScale().x : 1.0f;
    coin->SetAnchoredPosition({pixels.x / scale, pixels.y / scale});
  }
}

#pragma once
// HitFeedback: every hit is felt. A hit a block survives throws a few sparks
// and a brief white flash where it stands; the hit that destroys it also
// gives the view a short shake and sends a coin flying to the money counter.
//
// Cheap by construction: the sparks and the flash are two long-lived
// particle systems (pools sized once), the coins a fixed set of interface
// images reused in turn, and the shake one camera offset. Nothing is
// allocated per hit or per frame.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/ui/rect_transform.h"

class HitFeedback : public Behaviour<HitFeedback> {
 public:
  /// Sparks per surviving hit, and per destroying hit.
  static constexpr int kSparksPerHit = 5;
  static constexpr int kSparksPerBurst = 12;
  /// Seconds of the shake, and its reach in world units.
  static constexpr float kShakeTime = 0.16f;
  static constexpr float kShakeReach = 0.06f;
  /// Seconds a coin takes to reach the counter.
  static constexpr float kCoinFlight = 0.55f;

  /// Scene data.
  Ref<ParticleSystem> sparks;
  Ref<ParticleSystem> flash;
  Ref<Camera> view;
  /// Coin images under a canvas root, anchored at its lower left corner.
  std::vector<Ref<RectTransform>> coins;
  /// Where the coins fly: the money counter's coin.
  Ref<RectTransform> counter;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

  /// What a block's hit triggers (the handler of Block::onHit).
  void OnHit(Vector3 position, bool destroyed);

  float shakeLeft() const { return shakeLeft_; }
  /// Coins in the air now.
  int coinsFlying() const;

 private:
  struct Flight {
    Vector2 from;
    float t = 1;  // 1: landed
  };
  EventToken token_ = 0;
  float shakeLeft_ = 0;
  Vector3 shakeOffset_;
  std::vector<Flight> flights_;
  size_t nextCoin_ = 0;

  void Shake();
  void LaunchCoin(Vector3 worldPosition);
  void FlyCoins();
};

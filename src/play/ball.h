#pragma once
// Ball: one pooled cannon ball.
//
// It flies by 2D physics and bounces off walls and blocks, carries the damage
// the blocks take from it, is rescued when it becomes too slow or too flat,
// plays the hit sound on blocks while sound is on, and goes back to the pool
// (hidden, never destroyed) when it reaches the bottom boundary.

#include "economy/amount.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class Rigidbody2D;
class AudioSource;

class Ball : public Behaviour<Ball> {
 public:
  /// Damage of this ball, copied from the upgrade when the cannon fires it.
  Amount damage;
  /// Scene data: trail effect shown while the ball is being recalled.
  Ref<GameObject> trail;
  /// Scene data: trail effect of balls fired while the ball booster has more than 5 s left.
  Ref<GameObject> trailBooster;
  /// The ball's own body, looked up when the ball starts.
  Ref<Rigidbody2D> rb;
  /// Scene data: the block-hit sound.
  Ref<AudioSource> music;

  /// Looks up the ball's own body.
  void Start() override;
  /// A ball fired with more than 5 s of ball booster left shows the booster trail.
  void OnEnable() override;
  /// Slow-ball rescue: below 4.5 on both axes the ball is sent straight down.
  void Update() override;
  /// A nearly sideways bounce is turned downward; block hits sound while sound is on.
  void OnCollisionEnter2D(const Collision2D& collision) override;
  /// At the bottom boundary the ball goes back to the pool.
  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  /// Back to the flying set-up for the next shot: trails hidden, solid collider, no gravity.
  void ResetBall();
};

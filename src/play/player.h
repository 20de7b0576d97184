#pragma once
// Player: the cannon at the bottom of the play field.
//
// It turns toward the point the player holds, fires pooled balls on its own
// at the upgraded fire rate while fewer than the upgraded number of balls are
// out, and can recall every ball at once. Balls are made from `ballTemplate`
// on demand and never destroyed: a ball back at the bottom boundary is only
// hidden and waits in `ballPool` for the next shot.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/vector2.h"

class Ball;

class Player : public Behaviour<Player> {
 public:
  /// The one cannon of the scene; set when it is created, none once it is gone.
  inline static Ref<Player> _instance;

  /// Scene data: the ball template (Ball, 2D body, circle collider).
  Ref<GameObject> ballTemplate;
  /// Scene data: the muzzle; balls appear here and recalled balls fly toward it.
  Ref<Transform> fireTransform;
  /// Balls fired and not yet back at the bottom boundary (balls lower it on return).
  int32_t ballsInGame = 0;
  /// Game seconds since the last shot.
  float shooterTimer = 0;
  /// Current aim direction, unit length; straight up until the player first aims.
  Vector2 difference{0, 1};
  /// Scene data: the aiming dots, shown while the player aims.
  Ref<GameObject> trajectories;
  /// How long the current aiming hold has lasted.
  float trajectoryTimer = 0;
  /// Set by a block while it is being pressed; the cannon does not turn meanwhile.
  bool isBlockTapped = false;
  /// Game seconds since start-up or since the last recall.
  float ballReturnTimer = 0;
  /// Every ball ever made, active or not, in the order made.
  std::vector<Ref<GameObject>> ballPool;

  void Awake() override;
  /// Empties the pool and aims straight up.
  void Start() override;
  /// Counts the recall timer, then aims and fires.
  void Update() override;

  /// Recalls every ball in flight toward the muzzle; does nothing within one
  /// second of start-up or of the previous recall. Called by the pause and as
  /// an entry point of the scene.
  void BallsReturn();

 private:
  /// Aiming from the held pointer; runs every frame before Shoot.
  void Rotate();
  /// Automatic fire; runs every frame after Rotate.
  void Shoot();
  /// The first inactive ball of the pool, or a new one appended to it.
  GameObject* GetBallFromPool();
  /// Hides the dots and restarts the hold timer.
  void StopAiming();
  /// The balls being recalled, a list kept for the next recall.
  std::vector<Ball*> returning_;
};

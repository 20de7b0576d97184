#pragma once
// Time: the frame clock as game code reads it (acts on World::Current()).
//
// Game time (`time`, `deltaTime`) is scaled by `timeScale` and stands still
// at 0; real time (`unscaledTime`, `realtimeSinceStartup`) always runs.
// Inside FixedUpdate and physics callbacks, `deltaTime` is the fixed step
// and `time` the fixed-step time, as the physics sees them.

class Time {
 public:
  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();
  static float fixedDeltaTime();
  static int frameCount();
  static float timeScale();
  /// Largest time scale; larger values are treated as this.
  static constexpr float kMaxTimeScale = 100;
  /// Clamped to 0..kMaxTimeScale; NaN is treated as 0.
  static void SetTimeScale(float scale);
  static int targetFrameRate();
  /// Frame cap of the real clock; -1 for none. Ignored by the manual clock.
  static void SetTargetFrameRate(int fps);
};

#pragma once
// The frame clock's values for the current frame, owned by the World.

/// Times are seconds. `time` and `deltaTime` are scaled by `timeScale`;
/// the unscaled ones and `realtimeSinceStartup` are not.
struct TimeState {
  double time = 0;
  double deltaTime = 0;
  double unscaledTime = 0;
  double unscaledDeltaTime = 0;
  double realtimeSinceStartup = 0;
  double fixedTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  /// Longest frame step counted, so a stall does not cause a burst of physics.
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  int targetFrameRate = -1;
  /// True while FixedUpdate and the physics step run.
  bool inFixedStep = false;
};

/*
 * Answers questions about the clock from the TimeState of the current World, looked up anew on
 * each call, so nothing is cached here and a change of current world shows at once. Times kept as
 * doubles are narrowed to float only on return.
 */
#include "platform/engine/time.h"

#include "platform/engine/world.h"

namespace {
TimeState& State() { return World::Current().time(); }
}  // namespace

float Time::time() {
  const TimeState& t = State();
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::deltaTime() {
  const TimeState& t = State();
  return t.inFixedStep ? t.fixedDeltaTime : static_cast<float>(t.deltaTime);
}
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtimeSinceStartup); }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
int Time::frameCount() { return State().frameCount; }
float Time::timeScale() { return State().timeScale; }
// NaN fails the first comparison and so ends at 0 with the negatives; 250 becomes 100.
void Time::SetTimeScale(float scale) {
  // Held within 0..100. Above, a frame would owe thousands of
  // fixed steps (infinity: endless); NaN would poison game time for good.
  State().timeScale = scale >= 0 ? (scale <= kMaxTimeScale ? scale : kMaxTimeScale) : 0.0f;
}
int Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

/*
 * Measures seconds since construction on the steady clock, so changes to the system time cannot
 * disturb frame pacing.
 */
#include "platform/engine/clock.h"

#include <thread>

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RealClock::EndFrame(double frameStart, int targetFrameRate) {
  if (maxFrameRate_ > 0 && (targetFrameRate <= 0 || targetFrameRate > maxFrameRate_)) targetFrameRate = maxFrameRate_;
  if (targetFrameRate <= 0) return;
  double frameEnd = frameStart + 1.0 / targetFrameRate;
  // At 50 fps, a frame that has used 15 ms waits 5 ms; an overrun gives a negative wait and no
  // sleep.
  double wait = frameEnd - Now();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

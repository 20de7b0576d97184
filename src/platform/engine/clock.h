#pragma once
// Clocks the World reads at the start of each frame.

#include <chrono>

/// Source of real time for the frame loop.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Called once at the start of every frame, before Now.
  virtual void BeginFrame() {}
  /// Seconds since some fixed start, as of the current frame.
  virtual double Now() = 0;
  /// Called after a frame; may sleep to honour the target frame rate.
  virtual void EndFrame(double /*frameStart*/, int /*targetFrameRate*/) {}
};

/// Advances by a fixed step per frame: reproducible runs that go as fast as
/// the machine allows (tests, headless play).
class ManualClock : public Clock {
 public:
  explicit ManualClock(double step = 1.0 / 60.0) : step_(step) {}
  void BeginFrame() override { now_ += step_; }
  double Now() override { return now_; }
  double step() const { return step_; }
  /// Moves the clock on without a frame (simulates a stall).
  void Advance(double seconds) { now_ += seconds; }

 private:
  double step_;
  double now_ = 0;
};

/// Wall-clock time; sleeps at the end of a frame to cap the frame rate.
class RealClock : public Clock {
 public:
  RealClock();
  double Now() override;
  /// Waits out the frame's share of the target rate, or of the cap when
  /// that is lower (or there is no target).
  void EndFrame(double frameStart, int targetFrameRate) override;
  /// The most frames a second, whatever the game asks; 0: no cap. A
  /// window whose presenting does not wait for the display's refresh is
  /// capped at the display's usual 60 Hz.
  void SetMaxFrameRate(int fps) { maxFrameRate_ = fps; }

 private:
  std::chrono::steady_clock::time_point start_;
  int maxFrameRate_ = 0;
};

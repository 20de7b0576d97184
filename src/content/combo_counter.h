#pragma once
// ComboCounter: blocks destroyed in quick succession make a combo. Each
// destroy that comes within kWindow seconds of the one before adds one to
// the run; a longer pause starts a new run at one.

class ComboCounter {
 public:
  /// Seconds a destroy may follow the one before and still extend the run:
  /// long enough for one ball to clear a row, short enough that separate
  /// shots do not chain.
  static constexpr float kWindow = 0.6f;
  /// A run this long is a combo worth showing.
  static constexpr int kShownFrom = 2;

  /// A block was destroyed at `now` (seconds, game time); returns the run's length.
  int Destroyed(float now);
  /// The run's length, or 0 when the window after its last destroy has passed.
  int Count(float now) const;
  /// Ends the run: the next destroy starts a new one.
  void Reset() { count_ = 0; }

 private:
  int count_ = 0;
  float last_ = 0;
};

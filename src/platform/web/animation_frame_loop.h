#pragma once
// AnimationFrameLoop: the browser's frame loop. The browser must get its
// main thread back after every frame, so the loop cannot block: Start asks
// for the page's animation frames and returns at once; each animation frame
// runs the given frame function, and when that says the run is over the loop
// stops, `finished` runs once and its exit code goes to the page's
// Module.onRunFinished, when the page has one.
//
// A run on the manual clock (headless autoplay) does not wait for the
// display: each animation frame runs as many frames as fit in a budget of
// wall time, so the page stays responsive and the run goes fast.

#include <functional>

class AnimationFrameLoop {
 public:
  /// One frame; false when the run is over.
  using FrameFunction = std::function<bool()>;

  /// Starts the loop; returns at once. `budgetMs` 0 runs one frame per
  /// animation frame. Only one loop runs at a time. Main thread.
  static void Start(FrameFunction frame, std::function<int()> finished, double budgetMs = 0);
};

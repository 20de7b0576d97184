#include "platform/web/animation_frame_loop.h"

#include <emscripten.h>

#include <utility>

namespace {

struct Loop {
  AnimationFrameLoop::FrameFunction frame;
  std::function<int()> finished;
  double budgetMs = 0;
  long long framesRun = 0;
};

Loop& Current() {
  static Loop loop;
  return loop;
}

void OnAnimationFrame() {
  Loop& loop = Current();
  double start = emscripten_get_now();
  bool running = true;
  do {
    running = loop.frame();
    if (running) ++loop.framesRun;
  } while (running && loop.budgetMs > 0 && emscripten_get_now() - start < loop.budgetMs);
  // How far the run is, for the page (and the tests that watch it).
  EM_ASM({ Module.framesRun = $0; }, static_cast<double>(loop.framesRun));
  if (running) return;
  emscripten_cancel_main_loop();
  std::function<int()> finished = std::move(loop.finished);
  loop = Loop{};
  int code = finished ? finished() : 0;
  EM_ASM({
    if (Module.onRunFinished) Module.onRunFinished($0);
  }, code);
}

}  // namespace

void AnimationFrameLoop::Start(FrameFunction frame, std::function<int()> finished, double budgetMs) {
  Current() = Loop{std::move(frame), std::move(finished), budgetMs};
  // fps 0: the browser's animation frames; no simulated infinite loop, so
  // the caller returns and the browser keeps its thread.
  emscripten_set_main_loop(OnAnimationFrame, 0, 0);
}

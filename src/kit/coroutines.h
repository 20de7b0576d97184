#pragma once
// Coroutines: delayed actions and routines for code that is not itself a
// running scene component (or whose component may be disabled). Everything
// runs on the hidden helper (HelperMono), which is found or created on demand
// and outlives scene loads, so a delayed action survives the scene that
// started it. Routines stop if the helper is destroyed.
//
//   Coroutines::ActionDelayed([] { PlaceBottom(); }, 0.3f);   // 0.3 s of game time
//   Coroutines::ActionDelayed([] { Check(); });                // next frame
//   Coroutines::StartCoroutine(Request());
//
// All operations: main thread, with a current World.

#include <functional>

#include "platform/engine/routine.h"

class GameObject;

namespace WexaKit {

class Coroutines {
 public:
  Coroutines() = delete;

  /// Runs `action` once after `delay` seconds of game time (stands still at
  /// time scale 0); a delay of 0 or less runs it on the next frame, never at once.
  static Coroutine ActionDelayed(std::function<void()> action, float delay);
  /// Runs `action` once on the next frame.
  static Coroutine ActionDelayed(std::function<void()> action);
  /// Starts `routine` on the helper; it runs at once up to its first wait.
  static Coroutine StartCoroutine(Routine routine);
  /// The scene object that carries the helper, made if needed.
  static GameObject* Helper();

 private:
  /// Ensures the helper: the singleton lookup, or, when a helper was destroyed
  /// in this very frame, a fresh object "MonoHelper" whose helper registers itself.
  static void CheckHelperMono();
  /// The waiting routine, not yet started.
  static Routine Waiting(std::function<void()> action, float delay);
};

}  // namespace WexaKit

#include "kit/coroutines.h"

#include <utility>

#include "kit/helper_mono.h"
#include "platform/engine/game_object.h"

namespace WexaKit {

void Coroutines::CheckHelperMono() {
  if (HelperMono::instance()) return;
  // The lookup yields none only right after a helper went this frame.
  GameObject::Create("MonoHelper")->AddComponent<HelperMono>();
}

Routine Coroutines::Waiting(std::function<void()> action, float delay) {
  if (delay == 0)
    co_await NextFrame();
  else
    co_await WaitForSeconds(delay);  // a negative delay is due on the next frame
  action();
}

Coroutine Coroutines::ActionDelayed(std::function<void()> action, float delay) {
  return StartCoroutine(Waiting(std::move(action), delay));
}

Coroutine Coroutines::ActionDelayed(std::function<void()> action) {
  return ActionDelayed(std::move(action), 0);
}

Coroutine Coroutines::StartCoroutine(Routine routine) {
  CheckHelperMono();
  HelperMono* helper = HelperMono::instance();
  return helper ? helper->StartCoroutine(std::move(routine)) : Coroutine{};
}

GameObject* Coroutines::Helper() {
  CheckHelperMono();
  HelperMono* helper = HelperMono::instance();
  return helper ? helper->gameObject() : nullptr;
}

}  // namespace WexaKit

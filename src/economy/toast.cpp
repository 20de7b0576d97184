#include "economy/toast.h"

#include <utility>

#include "kit/coroutines.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/text.h"

namespace {

/// Runs `step` on `toast` after `delay` game seconds, unless the toast is gone
/// by then (the helper outlives scene loads, the toast does not).
void After(Toast* toast, float delay, void (Toast::*step)()) {
  Ref<Toast> target(toast);
  WexaKit::Coroutines::ActionDelayed(
      [target, step] {
        if (Toast* live = target.get()) (live->*step)();
      },
      delay);
}

}  // namespace

void Toast::Awake() {
  instance = this;
  gameObject()->SetActive(false);
}

void Toast::ShowMessage(const std::string& msg, float duration) {
  queue.push_back(AToast{msg, duration, Time::time()});
  ShowOldestToast();
}

void Toast::ShowMessage2(const std::string& msg) { ShowMessage(msg, 1); }

void Toast::ShowOldestToast() {
  while (!queue.empty() && !isShowing) {
    AToast oldest = std::move(queue.front());
    queue.pop_front();
    if (oldest.requestTime >= Time::time() - kMaxWait) {
      Show(oldest);
      return;
    }
    // Waited too long: a late message would only confuse, so it is dropped.
  }
}

void Toast::Show(const AToast& aToast) {
  SetMessage(aToast.msg);
  gameObject()->SetActive(true);
  After(this, aToast.duration, &Toast::Hide);
  isShowing = true;
}

void Toast::Hide() {
  gameObject()->SetActive(false);
  After(this, kGap, &Toast::CompleteHiding);
}

void Toast::CompleteHiding() {
  isShowing = false;
  ShowOldestToast();
}

void Toast::SetMessage(const std::string& msg) {
  if (!messageTransform) return;
  if (Text* label = messageTransform->gameObject()->GetComponentInChildren<Text>(true)) label->text = msg;
}

/*
 * Shows the chip while the chosen booster's timer is above 0 and rewrites its caption only when
 * the rounded-up second changes.
 */
#include "content/booster_chip.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/text.h"
#include "play/game_manager.h"

namespace {

// Rounds up, so 26.2 s reads 27 and a running booster does not show 0:00.
int32_t WholeSecondsLeft(float seconds) { return static_cast<int32_t>(std::ceil(seconds)); }

/// Writes "mark m:ss" into `out` (the string keeps its storage).
void WriteCaption(std::string& out, const std::string& mark, int32_t seconds) {
  char time[16];
  std::snprintf(time, sizeof time, "%d:%02d", seconds / 60, seconds % 60);
  out.assign(mark);
  if (!mark.empty()) out.push_back(' ');
  out.append(time);
}

}  // namespace

std::string BoosterChip::CaptionFor(const std::string& mark, float seconds) {
  std::string text;
  WriteCaption(text, mark, WholeSecondsLeft(seconds));
  return text;
}

void BoosterChip::Update() {
  GameManager* gm = GameManager::_instance.get();
  const float left = !gm ? 0 : booster == Booster::ball ? gm->boostTime : gm->tapBoostTime;
  const bool running = left > 0;
  if (chip && chip->activeSelf() != running) chip->SetActive(running);
  if (!running) {
    // -1 matches no running second, so the next run writes its caption even if it starts on the
    // second shown last.
    shownSeconds_ = -1;
    return;
  }
  const int32_t seconds = WholeSecondsLeft(left);
  if (seconds == shownSeconds_ || !caption) return;
  shownSeconds_ = seconds;
  WriteCaption(caption->text, mark, seconds);
}

#pragma once
// BoosterChip: a small chip on the top panel while a booster runs, with the
// booster's mark and the time left ("x2 0:27"); it goes when the booster
// ends. It reads the game manager's booster timer, so it stands still
// while time does. The text changes once a second and builds no string in
// between. Put it on an active parent of the chip. Main thread.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class Text;

class BoosterChip : public Behaviour<BoosterChip> {
 public:
  enum class Booster { ball, tap };

  /// Scene data: which booster, the chip, its caption and the mark before the time.
  Booster booster = Booster::ball;
  Ref<GameObject> chip;
  Ref<Text> caption;
  std::string mark;

  void Update() override;

  /// "mark m:ss" for `seconds` left, the seconds rounded up (as a countdown shows them).
  static std::string CaptionFor(const std::string& mark, float seconds);

 private:
  int32_t shownSeconds_ = -1;
};

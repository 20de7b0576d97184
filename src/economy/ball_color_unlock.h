#pragma once
// BallColorUnlock: the cosmetic reward of the quest rows (UnlockProfileIcon):
// the cannon's balls take the colour the row unlocks, for good. The colours
// are numbered from 1 (gold); each row names its own, and the balls wear the
// one collected last.
//
// The colour's number is stored under "BALL_COLOR_UNLOCKED" (absent or 0:
// none yet; older saves hold 1, the gold) and applied to the cannon's ball
// template and to every pooled ball, so balls made later carry it too.
// Statistics applies a stored unlock at start-up. Main thread only.

#include <array>
#include <cstdint>

#include "platform/engine/color.h"

class BallColorUnlock {
 public:
  /// Preference key; the number of the colour the balls wear.
  static constexpr const char* kUnlockedKey = "BALL_COLOR_UNLOCKED";
  /// How many colours a row can unlock.
  static constexpr int32_t kColorCount = 4;
  /// The colours by number, from 1: gold (the gold of affordable upgrade
  /// buttons), ruby, jade, violet.
  static constexpr std::array<Color, kColorCount> kColors = {
      Color(240 / 255.0f, 207 / 255.0f, 34 / 255.0f, 1), Color(255 / 255.0f, 86 / 255.0f, 96 / 255.0f, 1),
      Color(64 / 255.0f, 224 / 255.0f, 150 / 255.0f, 1), Color(182 / 255.0f, 120 / 255.0f, 255 / 255.0f, 1)};
  /// The first colour, the gold.
  static constexpr Color kColor = kColors[0];

  /// Stores colour `number` and applies it at once; a number the game does
  /// not know gives the first colour.
  static void Unlock(int32_t number = 1);
  /// True once a colour has been unlocked (in this run or an earlier one).
  static bool IsUnlocked();
  /// The number of the colour the balls wear, 0 while none is unlocked.
  static int32_t Current();
  /// Tints the cannon's ball template and pooled balls when unlocked; does
  /// nothing without a cannon.
  static void Apply();
};

#pragma once
// BallColorUnlock: the cosmetic reward of the quest rows (UnlockProfileIcon):
// the cannon's balls take the unlocked colour, for good.
//
// The unlock is stored under "BALL_COLOR_UNLOCKED" (1 once unlocked) and
// applied to the cannon's ball template and to every pooled ball, so balls
// made later carry it too. Statistics applies a stored unlock at start-up.
// Main thread only.

#include "platform/engine/color.h"

class BallColorUnlock {
 public:
  /// Preference key; 1 once the colour is unlocked.
  static constexpr const char* kUnlockedKey = "BALL_COLOR_UNLOCKED";
  /// The unlocked ball colour: the gold of affordable upgrade buttons.
  static constexpr Color kColor = Color(240 / 255.0f, 207 / 255.0f, 34 / 255.0f, 1);

  /// Stores the unlock and applies it at once.
  static void Unlock();
  /// True once the colour has been unlocked (in this run or an earlier one).
  static bool IsUnlocked();
  /// Tints the cannon's ball template and pooled balls when unlocked; does
  /// nothing without a cannon.
  static void Apply();
};

#pragma once
// AmountDisplay: the game's own operations on Amounts, shared by Statistics,
// Block and LevelBar (each of which offers them under its own name).
//
// GetSuffix is the short form on block labels, prices and money (1.23K,
// 45.6M); GroupedDisplay is the full money counter (1.234.567). Both work on
// the characters of the Amount text form, so a value with a fraction counts
// its "." and fraction digits too; the game only passes whole values.

#include <string>

#include "economy/amount.h"

/// Stateless helpers; any thread.
class AmountDisplay {
 public:
  /// Short display: below 1000 (every negative value included) the text form
  /// unchanged, else the first three digits of its whole part with a point and a suffix by
  /// length (K, M, B, T, Qa, Qi, S; none from 25 characters on). Digits beyond
  /// the first three are dropped, not rounded. No heap use for whole values
  /// (the result fits the string's inline buffer).
  static std::string GetSuffix(Amount num);
  /// Full display with "." every three characters from the right (1000 ->
  /// 1.000, 999 -> 999), never in front of the first character.
  static std::string GroupedDisplay(Amount num);
  /// num multiplied by itself p - 1 times under the Amount rules; p <= 1
  /// gives num itself. An overflow aborts the whole power.
  static Amount DecPow(Amount num, int32_t p);
  /// d1 when d1 < d2, otherwise d2 (so a tie returns d2 and its scale).
  static Amount DMin(Amount d1, Amount d2) { return d1 < d2 ? d1 : d2; }
  /// d1 when d1 > d2, otherwise d2 (so a tie returns d2 and its scale).
  static Amount DMax(Amount d1, Amount d2) { return d1 > d2 ? d1 : d2; }
};

#pragma once
// Random: the one seedable generator of the game (the current World's).
// The ranges are the ones the game's rules are written with.

#include <cstdint>

class Random {
 public:
  /// Restarts the sequence; the same seed gives the same game.
  static void InitState(uint32_t seed);
  /// Uniform integer in [min, max): max excluded; min when max <= min.
  static int Range(int min, int max);
  /// Uniform float in [min, max]: both ends included.
  static float Range(float min, float max);
  /// Uniform float in [0, 1], both ends included.
  static float value();
};

#pragma once
// Screen: size and density of the surface the game is drawn on. Set by the
// render backend (window size, offscreen size); read by cameras and scalers.

class Screen {
 public:
  static int width();
  static int height();
  /// Dots per inch; 0 when unknown.
  static float dpi();
  static void Set(int width, int height, float dpi = 96.0f);
};

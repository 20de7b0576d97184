#pragma once
// PortraitFit: where the game's 9:16 picture sits in a window of any size.
// The picture is scaled to the largest 9:16 rectangle that fits and centred;
// the bars left over (letterbox above and below, pillarbox left and right)
// are painted in a quiet colour. Backends draw the game into that rectangle
// and the pointer translator maps window points back into it, so cameras,
// canvases and input always see a 9:16 screen.

#include "platform/engine/color.h"
#include "platform/engine/vector2.h"

struct PortraitFit {
  /// Width over height of the game's picture.
  static constexpr float kAspect = 9.0f / 16.0f;
  /// The bars' colour: a dark, desaturated blue that does not pull the eye.
  static constexpr Color kBarColor{0.07f, 0.08f, 0.11f, 1.0f};

  /// The picture's rectangle in window pixels, origin top left.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  /// The fitted rectangle for a window of `windowWidth` x `windowHeight`
  /// (at least 1x1 whatever the window).
  static PortraitFit Of(int windowWidth, int windowHeight);
  /// The largest 9:16 size no bigger than `maxWidth` x `maxHeight`, for a
  /// window that must fit a screen.
  static PortraitFit Within(int maxWidth, int maxHeight);

  /// A window point (origin top left) as a point of the picture in
  /// `screenWidth` x `screenHeight` pixels (origin bottom left).
  Vector2 ToScreen(float windowX, float windowY, int screenWidth, int screenHeight) const;
  bool fillsWindow(int windowWidth, int windowHeight) const {
    return x == 0 && y == 0 && width == windowWidth && height == windowHeight;
  }
};

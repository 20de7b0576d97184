#pragma once
// Palette: the block colours and the colours each one fades to
// (assets/palette.json). Read at load time; handed to GameManager.

#include <vector>

#include "platform/engine/color.h"

class ContentNode;

struct Palette {
  /// Block colours; a block or a laser picks one at random.
  std::vector<Color> colors;
  /// Entry i is what colour i fades to; at least as long as `colors`.
  std::vector<Color> fadeColors;

  /// Reads and checks palette.json.
  static Palette Read(const ContentNode& document);
};

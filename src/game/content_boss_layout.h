#pragma once
// BossLayout: a boss wave drawn as a text grid (assets/bosses/*.txt, the
// format is in assets/bosses/FORMAT.md): one character per cell, a legend
// that maps characters to block kinds and hit-point multipliers. Parsed at
// load time; the scene builder turns each layout into a template whose
// blocks sit at the wave pitch around the root.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/vector3.h"

struct BlockKind;

struct BossLayout {
  /// What a legend character stands for.
  struct Symbol {
    char symbol = '.';
    /// A block kind's name; empty for an empty cell.
    std::string kind;
    /// BossModifier multiplier; 1 means the block gets none.
    int32_t multiplier = 1;
    /// Line of the file it was written on (for errors found later).
    int line = 0;
  };
  /// One block of the layout.
  struct Cell {
    int column = 0;
    int row = 0;
    std::string kind;
    int32_t multiplier = 1;
  };

  /// Cell pitch in world units, as in a normal wave.
  static constexpr float kPitch = 0.67f;
  /// The widest layout that fits the 5.625-unit screen, and the tallest.
  static constexpr int kMaxColumns = 8;
  static constexpr int kMaxRows = 10;

  std::string name;
  int columns = 0;
  int rows = 0;
  std::vector<Symbol> legend;
  /// Blocks in reading order (rows top to bottom, columns left to right).
  std::vector<Cell> cells;

  /// Parses a layout; `fileName` names it in errors. Throws ContentError.
  static BossLayout Parse(std::string_view text, const std::string& fileName);
  /// Throws ContentError (naming the legend line) when a symbol names a kind that is not in `kinds`.
  void CheckKinds(const std::vector<BlockKind>& kinds, const std::string& fileName) const;
  /// Local position of a cell around the layout's root (the grid is centred on it).
  Vector3 CellPosition(const Cell& cell) const;
  /// Blocks whose hit points are multiplied.
  int ModifiedCount() const;
};

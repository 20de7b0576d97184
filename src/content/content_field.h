#pragma once
// What the play field is made of: its walls, cannon, balls and aiming
// dots (PlayFieldLook), the kinds of block (BlockKind) and the boss
// waves drawn as text grids (BossLayout). Read and checked at load time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_looks.h"
#include "platform/engine/color.h"
#include "platform/engine/vector3.h"

class ContentNode;

// PlayFieldLook: the walls, the cannon, the balls and the aiming dots
// (assets/play_field.json). World units.
struct PlayFieldLook {
  /// What the camera clears to (seen only outside the background).
  Color backgroundColor = Color::black();
  /// Height of the top wall's lower face, just under the top panel.
  float topWallY = 3.42f;
  /// Cannon height for views of half-height 4.65 or less, and 5.3167 or more.
  float cannonLowY = -2.06f;
  float cannonHighY = -3.39f;
  Color cannonBase;
  Color cannonBarrel;
  Color cannonMuzzle;
  Color ballColor = Color::white();
  Color ballGlow;
  int aimDots = 9;
  float aimSpacing = 0.45f;
  float aimDotSize = 0.09f;
  Color aimColor;

  /// Reads and checks play_field.json.
  static PlayFieldLook Read(const ContentNode& document);
};

// BlockKind: one kind of block (assets/blocks.json). Entry 0 of the file is
// the common block; the others are the rarer kinds. The scene builder makes
// one Block template per kind; boss layouts name kinds in their legends.
struct BlockKind {
  enum class ColliderShape { Box, Circle };

  /// Unique; boss legends refer to it.
  std::string name;
  /// The block's own sprite (coloured from the palette by the block).
  SpriteLook body;
  /// Degrees the whole block is turned (a diamond is a box turned 45).
  float rotation = 0;
  ColliderShape collider = ColliderShape::Box;
  /// The second sprite: a glow behind, or an inlay on top (`above`).
  SpriteLook second;
  /// Label glyph scale and, for kinds without colouring, its colour.
  float labelCharacterSize = 0.1f;
  Color labelColor = Color::white();
  /// Label font sizes below 10, below 100 and from 100 hit points on.
  int32_t font1 = 0;
  int32_t font2 = 0;
  int32_t font3 = 0;
  /// Fades with its hit points; off keeps the first colour.
  bool coloring = true;

  /// Reads and checks blocks.json: at least two kinds, unique names.
  static std::vector<BlockKind> ReadAll(const ContentNode& document);
};

// BossLayout: a boss wave drawn as a text grid (assets/bosses/*.txt, the
// format is in assets/bosses/FORMAT.md): one character per cell, a legend
// that maps characters to block kinds and hit-point multipliers. Parsed at
// load time; the scene builder turns each layout into a template whose
// blocks sit at the wave pitch around the root.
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

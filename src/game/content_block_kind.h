#pragma once
// BlockKind: one kind of block (assets/blocks.json). Entry 0 of the file is
// the common block; the others are the rarer kinds. The scene builder makes
// one Block template per kind; boss layouts name kinds in their legends.

#include <cstdint>
#include <string>
#include <vector>

#include "game/content_sprite_look.h"
#include "platform/engine/color.h"

class ContentNode;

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

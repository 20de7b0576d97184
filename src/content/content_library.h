#pragma once
// GameContent: everything the main scene is built from, loaded from the
// assets directory and checked as a whole (a boss legend must name block
// kinds that exist). Loaded once at start-up; a value, copied into the
// scene builder.
//
// Files: palette.json, blocks.json, laser.json, effects.json,
// backgrounds.json, play_field.json, quests.json, texts.json, ui.json, ads.json and
// bosses/*.txt (in name order).

#include <string>
#include <vector>

#include "content/content_ads.h"
#include "content/content_field.h"
#include "content/content_looks.h"
#include "content/content_texts.h"

struct GameContent {
  Palette palette;
  std::vector<BlockKind> blocks;
  LaserLook laser;
  Effects effects;
  std::vector<BackgroundLook> backgrounds;
  PlayFieldLook playField;
  std::vector<QuestRow> quests;
  GameTexts texts;
  UiTheme ui;
  std::vector<BossLayout> bosses;
  AdsContent ads;

  /// Loads and checks every file under `assetsDir`; throws ContentError
  /// naming the first file and field that is wrong.
  static GameContent Load(const std::string& assetsDir);
  /// The assets directory of this build.
  static std::string DefaultAssetsDir();
};

/*
 * Turns the assets directory into one GameContent value. Load parses the JSON documents one after
 * another and passes the root of each to the reader of its part, while the boss layouts come from
 * text files found by listing a directory. The block kinds have to be read before the bosses,
 * because the layouts are checked against them. A ContentError from a reader leaves Load at once,
 * so a partly filled value is not returned.
 */
#include "content/content_library.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/content_error.h"
#include "content/content_node.h"

namespace {

ContentNode Open(const std::string& dir, const std::string& name) {
  return ContentNode::ParseFile(dir + "/" + name, name);
}

std::vector<BossLayout> LoadBosses(const std::string& dir, const std::vector<BlockKind>& kinds) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code error;
  // With the error code passed, a directory that cannot be opened gives an empty range instead of
  // an exception, and the check after the loop reports it.
  for (const auto& entry : fs::directory_iterator(dir + "/bosses", error))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
  if (error) throw ContentError("bosses", "", "cannot be read (" + error.message() + ")");
  // Name order, so the layouts' indices do not depend on the file system.
  std::sort(files.begin(), files.end());
  std::vector<BossLayout> layouts;
  for (const fs::path& path : files) {
    std::string name = "bosses/" + path.filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(name, "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    BossLayout layout = BossLayout::Parse(text.str(), name);
    // Checked here, while the file name is still at hand for the error.
    layout.CheckKinds(kinds, name);
    layouts.push_back(std::move(layout));
  }
  if (layouts.empty()) throw ContentError("bosses", "", "holds no boss layout (*.txt)");
  return layouts;
}

}  // namespace

GameContent GameContent::Load(const std::string& assetsDir) {
  GameContent c;
  c.palette = Palette::Read(Open(assetsDir, "palette.json"));
  c.blocks = BlockKind::ReadAll(Open(assetsDir, "blocks.json"));
  c.laser = LaserLook::Read(Open(assetsDir, "laser.json"));
  c.effects = Effects::Read(Open(assetsDir, "effects.json"));
  c.backgrounds = BackgroundLook::ReadAll(Open(assetsDir, "backgrounds.json"));
  c.playField = PlayFieldLook::Read(Open(assetsDir, "play_field.json"));
  c.quests = QuestRow::ReadAll(Open(assetsDir, "quests.json"));
  c.texts = GameTexts::Read(Open(assetsDir, "texts.json"));
  c.ui = ReadUiTheme(Open(assetsDir, "ui.json"));
  c.bosses = LoadBosses(assetsDir, c.blocks);
  c.ads = AdsContent::Read(Open(assetsDir, "ads.json"));
  return c;
}

std::string GameContent::DefaultAssetsDir() { return CANNONFALL_ASSETS_DIR; }

// Broken content is refused at load with an error that names the file and
// the field: each case takes a shipped file, breaks one field, and checks
// the error. Boss grids get their own table, and the whole-directory load
// names the broken file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content_error.h"
#include "content/content_library.h"
#include "content/content_node.h"

namespace {

using nlohmann::json;

// Reads in binary mode so that line endings arrive unchanged. The stream is not checked: a file
// that cannot be opened gives an empty text, which then shows up as a JSON parse failure in the
// caller.
std::string ReadAsset(const std::string& name) {
  std::ifstream in(GameContent::DefaultAssetsDir() + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Runs the reader of `file` over `text`.
void ReadFile(const std::string& file, const std::string& text) {
  // Built on the first call and shared by the later ones. The lambdas drop what the readers
  // return, which gives readers of different types one signature; the tests here care whether a
  // reader throws, not what it builds.
  static const std::map<std::string, std::function<void(const ContentNode&)>> readers = {
      {"palette.json", [](const ContentNode& n) { Palette::Read(n); }},
      {"blocks.json", [](const ContentNode& n) { BlockKind::ReadAll(n); }},
      {"laser.json", [](const ContentNode& n) { LaserLook::Read(n); }},
      {"effects.json", [](const ContentNode& n) { Effects::Read(n); }},
      {"backgrounds.json", [](const ContentNode& n) { BackgroundLook::ReadAll(n); }},
      {"play_field.json", [](const ContentNode& n) { PlayFieldLook::Read(n); }},
      {"quests.json", [](const ContentNode& n) { QuestRow::ReadAll(n); }},
      {"texts.json", [](const ContentNode& n) { GameTexts::Read(n); }},
      {"ui.json", [](const ContentNode& n) { ReadUiTheme(n); }},
      {"ads.json", [](const ContentNode& n) { AdsContent::Read(n); }},
  };
  // `at` throws for a name with no reader, so a mistyped file name in a table fails its test
  // instead of passing unnoticed. The same name goes to ParseText, and it is the one the errors
  // are expected to carry.
  readers.at(file)(ContentNode::ParseText(text, file));
}

// One edit to a shipped file and the error it must cause. The rest of the file stays as shipped,
// so the edit is the one thing that differs from accepted content.
struct BrokenField {
  const char* file;
  /// JSON pointer of the field to change.
  const char* pointer;
  /// New value as JSON text; empty removes the field.
  const char* value;
  // The place as the error spells it, with dots and brackets: pointer `/blocks/0/font1` becomes
  // `blocks[0].font1`. It need not be the edited spot: removing `/perfectWave/2` is reported on
  // `perfectWave`, the list that is now too short.
  const char* field;
  // A piece of the expected problem text; it is searched for, not compared whole.
  const char* problem;
};

// Some rows depend on what the shipped files hold. Removing `/ballColors/3` breaks the minimum of
// 4 only while the list has exactly four entries, and setting `/quests/1/id` to 1 clashes only
// while an earlier quest has id 1. A change to the shipped content can therefore call for a change
// here.
const BrokenField kBrokenFields[] = {
    {"palette.json", "/fadeColors", R"(["#000000"])", "fadeColors", "at least as many entries as colors"},
    {"palette.json", "/colors/1", R"("#12345")", "colors[1]", "#RRGGBB"},
    {"palette.json", "/colors", R"([])", "colors", "at least 1"},
    {"palette.json", "/colours", R"(["#FFFFFF"])", "colours", "not a known field"},
    {"blocks.json", "/blocks/0/font1", "0", "blocks[0].font1", "whole number from 1 to 200"},
    {"blocks.json", "/blocks/2/font3", "12.5", "blocks[2].font3", "whole number"},
    {"blocks.json", "/blocks/1/shape", R"("triangle")", "blocks[1].shape", "one of box, roundedBox"},
    {"blocks.json", "/blocks/1/name", R"("common")", "blocks[1].name", "used by an earlier block kind"},
    {"blocks.json", "/blocks/0/second", "", "blocks[0].second", "is missing"},
    {"blocks.json", "/blocks/0/size", "[2.0, 1.0]", "blocks[0].size", "two numbers"},
    {"blocks.json", "/blocks/3/coloring", R"("yes")", "blocks[3].coloring", "true or false"},
    {"blocks.json", "/blocks/0/label/colour", R"("#FFFFFF")", "blocks[0].label.colour", "not a known field"},
    {"blocks.json", "/blocks", R"([{}])", "blocks", "at least 2"},
    {"laser.json", "/beamWidth", "-1", "beamWidth", "number from"},
    {"laser.json", "/bar/shape", R"("star")", "bar.shape", "one of"},
    {"effects.json", "/explosions", "[]", "explosions", "at least 1"},
    {"effects.json", "/explosions/1/particles", "1000", "explosions[1].particles", "1 to 256"},
    {"effects.json", "/boosterTrail/color", R"("orange")", "boosterTrail.color", "#RRGGBB"},
    {"backgrounds.json", "/backgrounds/1/name", R"("midnight")", "backgrounds[1].name", "used by an earlier"},
    {"backgrounds.json", "/backgrounds/0/top", R"("#FF0000")", "backgrounds[0].top", "cannot be shown"},
    {"backgrounds.json", "/backgrounds", R"([{"name":"a","top":"#000000","bottom":"#000000"}])", "backgrounds",
     "at least 2"},
    {"play_field.json", "/topWallY", "7", "topWallY", "number from 0 to 5"},
    {"play_field.json", "/aim/dots", "0", "aim.dots", "1 to 40"},
    {"quests.json", "/quests/0/type", R"("destroyBlocks")", "quests[0].type", "one of destroyBlock"},
    {"quests.json", "/quests/0/target", "0", "quests[0].target", "whole number from 1"},
    {"quests.json", "/quests/1/id", "1", "quests[1].id", "used by an earlier quest"},
    {"quests.json", "/quests/0/reward/amount", "", "quests[0].reward.amount", "is missing"},
    {"quests.json", "/quests/2/reward/amount", "100", "quests[2].reward.amount", "not a known field"},
    {"quests.json", "/quests/0/reward/kind", R"("gems")", "quests[0].reward.kind", "one of money, booster, ballColor"},
    {"quests.json", "/quests/0/title", R"("")", "quests[0].title", "must not be empty"},
    {"texts.json", "/perfectWave/2", "", "perfectWave", "at least 3"},
    {"texts.json", "/upgrades/fireRate", "", "upgrades.fireRate", "is missing"},
    {"texts.json", "/ballColors/3", "", "ballColors", "at least 4"},
    {"texts.json", "/quests/rewardMoney", R"("MONEY")", "quests.rewardMoney", "needs {amount}"},
    {"quests.json", "/quests/5/reward/newMax", "5", "quests[5].reward.newMax", "whole number from 1 to 4"},
    {"ui.json", "/gold", "", "gold", "is missing"},
    {"ads.json", "/autoInitialize", "", "autoInitialize", "is missing"},
    {"ads.json", "/autoInitialize", "1", "autoInitialize", "true or false"},
    {"ads.json", "/banners/default/edge", R"("left")", "banners.default.edge", "one of bottom, top"},
    {"ads.json", "/banners/default/identifier", R"("")", "banners.default.identifier", "must not be empty"},
    {"ads.json", "/banners/default/showOnLoad", R"("yes")", "banners.default.showOnLoad", "true or false"},
    {"ads.json", "/rewarded/default", "", "rewarded.default", "is missing"},
    {"ads.json", "/rewarded/default/intervals", "{}", "rewarded.default.intervals", "not a known field"},
    {"ads.json", "/interstitials/custom/0/name", "", "interstitials.custom[0].name", "is missing"},
    {"ads.json", "/interstitials/custom/1", R"({"name": "gameOver"})", "interstitials.custom[1].name",
     "'gameOver' is used by an earlier unit"},
    {"ads.json", "/interstitials/default/intervals/betweenAds", "-5", "interstitials.default.intervals.betweenAds",
     "number from 0"},
    {"ads.json", "/interstitials/default/intervals/firstDelay", "10", "interstitials.default.intervals.firstDelay",
     "not a known field"},
    {"ads.json", "/interstitials/default/popupTimings", R"({"countdownSeconds": {"value": 90}})",
     "interstitials.default.popupTimings.countdownSeconds.value", "number from 0 to 60"},
    {"ads.json", "/popup/legacyTicks", "2.5", "popup.legacyTicks", "whole number from 0 to 60"},
    {"ads.json", "/simulatedNetwork", "", "simulatedNetwork", "is missing"},
    {"ads.json", "/simulatedNetwork/units/0/fillRate", "1.5", "simulatedNetwork.units[0].fillRate", "number from 0 to 1"},
    {"ads.json", "/simulatedNetwork/units/0/loadSeconds", "[3, 1]", "simulatedNetwork.units[0].loadSeconds",
     "must not end before it starts"},
    {"ads.json", "/simulatedNetwork/units/1/identifier", R"("sim-banner-main")",
     "simulatedNetwork.units[1].identifier", "described by an earlier entry"},
    {"ads.json", "/simulatedNetwork/units/2/failureCodes", "[]", "simulatedNetwork.units[2].failureCodes", "at least 1"},
    {"ads.json", "/simulatedNetwork/units/2/failureCodes/0", R"("204")",
     "simulatedNetwork.units[2].failureCodes[0]", "whole number"},
    {"ads.json", "/simulatedNetwork/rewardedSeconds", "0", "simulatedNetwork.rewardedSeconds", "number from 0.5"},
    {"ui.json", "/panel", "12", "panel", "#RRGGBB"},
};

// GoogleTest finds this overload through the parameter's namespace and uses it to show a row;
// without it a failing row would be printed as raw bytes.
void PrintTo(const BrokenField& c, std::ostream* out) { *out << c.file << " " << c.pointer; }

class BrokenJsonContent : public ::testing::TestWithParam<BrokenField> {};

// Parses the shipped file, makes the row's edit on the parsed document, writes it back to text and
// runs the real reader over that text, so parsing and field checks are both exercised.
TEST_P(BrokenJsonContent, NamesTheFileAndTheField) {
  const BrokenField& c = GetParam();
  // The last two arguments turn on exceptions and let comments through, so a shipped file may
  // contain comments. They are gone from the text that `dump` makes later.
  json document = json::parse(ReadAsset(c.file), nullptr, true, true);
  json::json_pointer pointer(c.pointer);
  if (std::string(c.value).empty()) {
    // An element is removed through its parent: by key from an object, by index from an array. For
    // `/ballColors/3` the last token "3" becomes index 3, and any later elements would move down
    // by one.
    json& parent = document.at(pointer.parent_pointer());
    if (parent.is_array()) {
      parent.erase(std::stoul(pointer.back()));
    } else {
      parent.erase(pointer.back());
    }
  } else {
    // Indexing with a pointer creates a field that is not there yet, which the unknown-field rows
    // such as `/colours` need; `at` would throw instead.
    document[pointer] = json::parse(c.value);
  }
  try {
    ReadFile(c.file, document.dump());
    // Reached when the reader accepts the broken document. FAIL records the failure and returns,
    // so it does not end up in the catch below.
    FAIL() << "accepted " << c.file << " with " << c.pointer << " = " << c.value;
  } catch (const ContentError& error) {
    EXPECT_EQ(error.file(), c.file);
    EXPECT_EQ(error.field(), c.field);
    EXPECT_NE(error.problem().find(c.problem), std::string::npos) << error.what();
    // Fixes the layout of the full message as file, field and problem joined by a colon and a
    // space, as in `palette.json: colors[1]: ` followed by the problem.
    EXPECT_EQ(std::string(error.what()), std::string(c.file) + ": " + c.field + ": " + error.problem());
  }
}

// Makes a separate test of each row, so one failing row does not hide the others. The tests are
// numbered by position, so a row inserted in the middle renumbers those after it. They run under
// `Table/BrokenJsonContent`, apart from the plain tests named BrokenJsonContent below.
INSTANTIATE_TEST_SUITE_P(Table, BrokenJsonContent, ::testing::ValuesIn(kBrokenFields));

// These cases cannot be rows of the table above: its values go through `json::parse`, which itself
// throws on a number like 1e999. Here the number is put straight into the text, so the first
// parser to meet it is the one under test.
TEST(BrokenJsonContent, ANumberTooLargeForADoubleNamesItsField) {
  struct Case {
    const char* file;
    const char* pointer;
    const char* number;  // spelled into the text as it is
    const char* field;
  };
  // The largest double is about 1.8e308, so each of these overflows, on the negative side too.
  // 123456789e400 does so with a long mantissa as well as a large exponent.
  const Case cases[] = {
      {"blocks.json", "/blocks/2/font3", "1e999", "blocks[2].font3"},
      {"play_field.json", "/topWallY", "-1e999", "topWallY"},
      {"quests.json", "/quests/1/target", "1e999", "quests[1].target"},
      {"effects.json", "/explosions/1/particles", "123456789e400", "explosions[1].particles"},
  };
  for (const Case& c : cases) {
    json document = json::parse(ReadAsset(c.file), nullptr, true, true);
    // A marker string holds the place of the number, so that it can be found again once the
    // document is text.
    document[json::json_pointer(c.pointer)] = "@@number@@";
    std::string text = document.dump();
    // 12 is the ten characters of the marker plus its two quotes. The quotes must go too, or the
    // reader would see a string instead of a number.
    text.replace(text.find("\"@@number@@\""), 12, c.number);
    try {
      ReadFile(c.file, text);
      FAIL() << "accepted " << c.file << " with " << c.pointer << " = " << c.number;
    } catch (const ContentError& error) {
      EXPECT_EQ(std::string(error.what()), std::string(c.file) + ": " + c.field + ": number out of range");
    }
  }
}

// The text stops after a comma with the array and the object still open, so it fails as JSON
// before any palette rule can apply.
TEST(BrokenJsonContent, TextThatIsNotJsonNamesTheFile) {
  try {
    ReadFile("palette.json", "{ \"colors\": [ \"#FFFFFF\", ");
    FAIL();
  } catch (const ContentError& error) {
    EXPECT_EQ(error.file(), "palette.json");
    EXPECT_EQ(error.field(), "");
    EXPECT_NE(error.problem().find("is not valid JSON"), std::string::npos);
  }
}

// The counterpart of the broken rows: if a shipped file were refused as it is, a row could fail
// for a reason other than its edit. The names repeat the keys of the map in ReadFile, so a new
// reader has to be added in both places.
TEST(BrokenJsonContent, EveryShippedFileIsAcceptedAsItIs) {
  for (const char* file : {"palette.json", "blocks.json", "laser.json", "effects.json", "backgrounds.json",
                           "play_field.json", "quests.json", "texts.json", "ui.json", "ads.json"})
    EXPECT_NO_THROW(ReadFile(file, ReadAsset(file))) << file;
}

// Boss layouts are plain text rather than JSON, so a row holds a whole small layout instead of an
// edit to a shipped one.
struct BrokenGrid {
  const char* text;
  // Grid rows and columns count from 1 inside the grid, while the line numbers count from 1 over
  // the whole text.
  const char* field;
  const char* problem;
};

const BrokenGrid kBrokenGrids[] = {
    {"name = X\n[legend]\nB = common\n[grid]\nBB\nBZ\n", "grid row 2, column 2", "'Z' is not in the legend"},
    {"name = X\n[legend]\nB = common\n[grid]\nBBB\nBB\n", "grid row 2", "has 2 cells, the first row has 3"},
    {"name = X\n[legend]\nB = common\n[grid]\nBBBBBBBBB\n", "grid row 1", "at most 8 fit the screen"},
    {"name = X\n[legend]\nB = common\n[grid]\nB\nB\nB\nB\nB\nB\nB\nB\nB\nB\nB\n", "grid", "has 11 rows"},
    {"[legend]\nB = common\n[grid]\nB\n", "name", "is missing"},
    {"name = X\n[legend]\nB = common x0\n[grid]\nB\n", "legend, line 3", "x1 to x1000"},
    {"name = X\n[legend]\nB = common\nB = orb\n[grid]\nB\n", "legend, line 4", "already in the legend"},
    {"name = X\n[legend]\nB = common\n", "grid", "no [grid] section"},
    {"name = X\n[legend]\nB = common\n[grid]\n....\n", "grid", "holds no block"},
    {"name = X\n[grid]\nB\n[legend]\nB = common\n", "sections, line 4", "in that order"},
    {"name = X\nspeed = 3\n[legend]\nB = common\n[grid]\nB\n", "header, line 2", "unknown key 'speed'"},
    {"name = X\n[legend]\nBB = common\n[grid]\nB\n", "legend, line 3", "one character"},
    {"name = X\n[legend]\nB = common\n[grid]\nB\n\nB\n", "grid row 2", "is empty"},
};

// Shows the place alone, since the layout text has line breaks that would clutter the test output.
void PrintTo(const BrokenGrid& c, std::ostream* out) { *out << c.field; }

class BrokenBossGrid : public ::testing::TestWithParam<BrokenGrid> {};

// Parse takes the text and a name separately, so no file has to exist; the name given is the one
// the error must repeat.
TEST_P(BrokenBossGrid, NamesTheFileAndTheField) {
  const BrokenGrid& c = GetParam();
  try {
    BossLayout::Parse(c.text, "bosses/broken.txt");
    FAIL() << "accepted:\n" << c.text;
  } catch (const ContentError& error) {
    EXPECT_EQ(error.file(), "bosses/broken.txt");
    EXPECT_EQ(error.field(), c.field);
    EXPECT_NE(error.problem().find(c.problem), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenBossGrid, ::testing::ValuesIn(kBrokenGrids));

TEST(BrokenBossGrid, ALegendNamingAnUnknownKindNamesItsLine) {
  BossLayout layout = BossLayout::Parse("name = X\n; a comment\n[legend]\nB = common\nQ = quartz x2\n[grid]\nBQ\n",
                                        "bosses/quartz.txt");
  BlockKind common;
  common.name = "common";
  try {
    // `common` is the one kind passed in, so `B` is accepted and `quartz` is the entry that must
    // be named.
    layout.CheckKinds({common}, "bosses/quartz.txt");
    FAIL();
  } catch (const ContentError& error) {
    EXPECT_EQ(error.file(), "bosses/quartz.txt");
    EXPECT_EQ(error.field(), "legend, line 5");
    EXPECT_NE(error.problem().find("'quartz' is not a block kind"), std::string::npos);
  }
}

/// A copy of the shipped assets in a fresh directory, to break one file of.
class ContentDirectory : public ::testing::Test {
 protected:
  // The folder is named after the running test, so tests of this fixture do not share one even
  // when run side by side. It is cleared first because a run that was cut off may have left files
  // behind.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("cannonfall_content_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(GameContent::DefaultAssetsDir(), dir, std::filesystem::copy_options::recursive);
  }
  // Runs after a failed assertion as well, so the copy does not stay behind.
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a load
  // that follows. An existing file is replaced whole.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
  // Hands the error back so that each test can check the parts it cares about. A load that
  // succeeds is recorded with ADD_FAILURE, since FAIL returns without a value and cannot be used
  // in a function that has to return one.
  ContentError LoadError() {
    try {
      GameContent::Load(dir.string());
    } catch (const ContentError& error) {
      return error;
    }
    ADD_FAILURE() << "the broken directory loaded";
    return ContentError("", "", "");
  }
  std::filesystem::path dir;
};

// The kind is misspelled on purpose. The layout is well formed, so the error comes from checking
// it against the block kinds during the load. The expected name is relative to the content folder,
// with its `bosses/` part, and not the temporary path.
TEST_F(ContentDirectory, ABrokenBossFileIsNamedWithItsDirectory) {
  Write("bosses/crown.txt", "name = Crown\n[legend]\nB = comon\n[grid]\nB\n");
  ContentError error = LoadError();
  EXPECT_EQ(error.file(), "bosses/crown.txt");
  EXPECT_EQ(error.field(), "legend, line 3");
}

TEST_F(ContentDirectory, AMissingFileIsNamed) {
  std::filesystem::remove(dir / "quests.json");
  ContentError error = LoadError();
  EXPECT_EQ(error.file(), "quests.json");
  EXPECT_NE(error.problem().find("cannot be read"), std::string::npos);
}

// Removes the layouts but leaves the folder, so the load finds `bosses` with nothing to read in
// it. With no single file to blame, the error names the folder.
TEST_F(ContentDirectory, NoBossLayoutAtAllIsRefused) {
  for (const auto& entry : std::filesystem::directory_iterator(dir / "bosses"))
    if (entry.path().extension() == ".txt") std::filesystem::remove(entry.path());
  EXPECT_EQ(LoadError().file(), "bosses");
}

}  // namespace

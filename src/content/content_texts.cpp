/*
 * Reads the captions of the interface and the quest rows. Most captions are driven by a table that
 * pairs a section and key with a member of GameTexts; the same table yields the list of allowed
 * fields, so a new caption of that kind needs just one table row besides its member. Wave titles,
 * upgrade captions and ball colour names are read separately by position. Quest rows are read one
 * at a time, with the permitted reward fields depending on the kind of reward.
 */
#include "content/content_texts.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "content/content_distinct_list.h"
#include "content/content_node.h"
#include "economy/ball_color_unlock.h"

namespace {

// Every caption of texts.json with its section ("" for the top level) and
// where it goes; the keys of one section stand together. The wave-clear
// list and the upgrade rows, read below, are the only other fields.
struct TextKey {
  std::string_view section;
  std::string_view key;
  // Pointer to member, which lets one loop assign to different members of the GameTexts being
  // filled.
  std::string GameTexts::*field;
};
// Rows of one section must stay adjacent. If a section were split in two, the first run would
// refuse the keys of the second as unknown fields.
constexpr TextKey kTextKeys[] = {
    {"splash", "title", &GameTexts::splashTitle},
    {"splash", "subtitle", &GameTexts::splashSubtitle},
    {"tutorial", "title", &GameTexts::tutorialTitle},
    {"tutorial", "body", &GameTexts::tutorialBody},
    {"", "penalty", &GameTexts::penalty},
    {"", "boss", &GameTexts::boss},
    {"", "paused", &GameTexts::paused},
    {"tabs", "upgrades", &GameTexts::tabUpgrades},
    {"tabs", "quests", &GameTexts::tabQuests},
    {"levelUp", "title", &GameTexts::levelUpTitle},
    {"levelUp", "bonus", &GameTexts::levelUpBonus},
    {"levelUp", "continue", &GameTexts::levelUpContinue},
    {"levelUp", "double", &GameTexts::levelUpDouble},
    {"gameOver", "title", &GameTexts::gameOverTitle},
    {"gameOver", "body", &GameTexts::gameOverBody},
    {"gameOver", "continue", &GameTexts::gameOverContinue},
    {"gameOver", "video", &GameTexts::gameOverVideo},
    {"offline", "title", &GameTexts::offlineTitle},
    {"offline", "body", &GameTexts::offlineBody},
    {"offline", "collect", &GameTexts::offlineCollect},
    {"offline", "video", &GameTexts::offlineVideo},
    {"videos", "boost", &GameTexts::videoBoost},
    {"videos", "tapBoost", &GameTexts::videoTapBoost},
    {"boosterChips", "ball", &GameTexts::chipBoost},
    {"boosterChips", "tap", &GameTexts::chipTapBoost},
    {"settings", "title", &GameTexts::settingsTitle},
    {"settings", "blockSpeed", &GameTexts::settingsBlockSpeed},
    {"settings", "slow", &GameTexts::settingsSlow},
    {"settings", "fast", &GameTexts::settingsFast},
    {"settings", "close", &GameTexts::settingsClose},
    {"quests", "title", &GameTexts::questsTitle},
    {"quests", "collect", &GameTexts::questsCollect},
    {"quests", "locked", &GameTexts::questsLocked},
    {"quests", "done", &GameTexts::questsDone},
    {"quests", "rewardMoney", &GameTexts::questsRewardMoney},
    {"quests", "rewardBooster", &GameTexts::questsRewardBooster},
    {"hints", "tapBlocks", &GameTexts::hintTapBlocks},
    {"hints", "upgradeReady", &GameTexts::hintUpgradeReady},
    {"moments", "levelUp", &GameTexts::momentLevelUp},
    {"moments", "bossIn", &GameTexts::momentBossIn},
    {"moments", "bossDown", &GameTexts::momentBossDown},
};

// The upgrade rows' captions, in panel order.
constexpr std::array<std::string_view, 6> kUpgradeKeys = {"maxBallNum", "ballDamage", "tapDamage",
                                                          "ballSpeed",  "offline",    "fireRate"};

// The fields of the document: each section and top-level text once.
std::vector<std::string_view> DocumentFields() {
  // Starts with the three fields read outside the table; without them here ExpectOnly would refuse
  // them.
  std::vector<std::string_view> fields = {"perfectWave", "upgrades", "ballColors"};
  for (const TextKey& text : kTextKeys) {
    // A top-level caption is a field itself, while a captioned section counts by its name:
    // "splash" has two rows but is entered once.
    std::string_view field = text.section.empty() ? text.key : text.section;
    if (std::find(fields.begin(), fields.end(), field) == fields.end()) fields.push_back(field);
  }
  return fields;
}

}  // namespace

GameTexts GameTexts::Read(const ContentNode& document) {
  document.ExpectOnly(DocumentFields());
  GameTexts t;
  const size_t count = std::size(kTextKeys);
  // Each turn consumes either one top-level caption or a whole section, so `first` is advanced in
  // the body. The first turn covers rows 0 and 1 ("splash"), the next rows 2 and 3 ("tutorial"),
  // then "penalty" at row 4 goes alone.
  for (size_t first = 0; first < count;) {
    const std::string_view section = kTextKeys[first].section;
    if (section.empty()) {
      t.*kTextKeys[first].field = document.Text(kTextKeys[first].key);
      ++first;
      continue;
    }
    // Collects the run of rows sharing this section; `end` is one past its last row.
    size_t end = first;
    std::vector<std::string_view> keys;
    for (; end < count && kTextKeys[end].section == section; ++end) keys.push_back(kTextKeys[end].key);
    ContentNode node = document.Member(section);
    // The section's keys have to be complete before this check, which is why collecting and
    // reading are two separate loops.
    node.ExpectOnly(keys);
    for (size_t i = first; i < end; ++i) t.*kTextKeys[i].field = node.Text(kTextKeys[i].key);
    first = end;
  }
  // Exactly three: the wave-clear bonus loads "perfectWave" + 0, 1 or 2.
  ContentNode waves = document.List("perfectWave", 3, 3);
  for (size_t i = 0; i < 3; ++i) {
    ContentNode wave = waves.Item(i);
    wave.ExpectOnly({"title", "color"});
    t.perfectWave[i] = {wave.Text("title"), wave.Colour("color")};
  }
  ContentNode upgrades = document.Member("upgrades");
  // Refuses extra captions, while the reads below refuse missing ones, so the section must match
  // kUpgradeKeys exactly.
  upgrades.ExpectOnly(std::vector<std::string_view>(kUpgradeKeys.begin(), kUpgradeKeys.end()));
  // The position in kUpgradeKeys is the index in t.upgrades: "maxBallNum" fills 0 and "fireRate"
  // fills 5. Reordering the keys moves the captions to other rows.
  for (size_t i = 0; i < kUpgradeKeys.size(); ++i) t.upgrades[i] = upgrades.Text(kUpgradeKeys[i]);
  // One caption per ball colour a quest can unlock, in colour order.
  ContentNode colors = document.List("ballColors", t.ballColors.size(), t.ballColors.size());
  for (size_t i = 0; i < t.ballColors.size(); ++i) t.ballColors[i] = colors.Item(i).AsText();
  // A caption without the mark would have no place for the amount. Failing through the "quests"
  // node gives the error the path "quests.rewardMoney".
  if (t.questsRewardMoney.find(GameTexts::kAmountMark) == std::string::npos)
    document.Member("quests").Fail("rewardMoney", std::string("needs ") + GameTexts::kAmountMark + " where the amount goes");
  return t;
}

namespace {

QuestRow ReadRow(const ContentNode& node) {
  node.ExpectOnly({"id", "type", "target", "unlockLevel", "title", "reward"});
  QuestRow row;
  // The upper bound of INT32_MAX makes the narrowing cast lossless; the other casts in this
  // function rely on their bounds in the same way.
  row.id = static_cast<int32_t>(node.Whole("id", 0, INT32_MAX));
  // Stored as the position in this list, from 0 for "destroyBlock" to 8 for "fireRateLevel".
  // Inserting a name in the middle renumbers those after it, so code that uses the number must
  // change with it.
  row.type = node.Choice("type", {"destroyBlock", "completeLevel", "tapDamage", "useBoosters", "laserDestroy",
                                  "destroyBoss", "tapLevel", "perfectWave", "fireRateLevel"});
  row.target = static_cast<int32_t>(node.Whole("target", 1, INT32_MAX));
  row.unlockLevel = static_cast<int32_t>(node.Whole("unlockLevel", 0, 100000));
  row.title = node.Text("title");
  ContentNode reward = node.Member("reward");
  // The kind is read before ExpectOnly because it decides which other fields are allowed. The
  // names must follow the order of the Reward values.
  row.reward = static_cast<QuestRow::Reward>(reward.Choice("kind", {"money", "booster", "ballColor"}));
  // A field that belongs to another kind is an error: a booster reward with an "amount" is
  // refused. Members the kind does not use keep their initial values.
  switch (row.reward) {
    case QuestRow::Reward::Money:
      reward.ExpectOnly({"kind", "amount"});
      row.amount = static_cast<int32_t>(reward.Whole("amount", 1, INT32_MAX));
      break;
    case QuestRow::Reward::Booster:
      reward.ExpectOnly({"kind"});
      break;
    case QuestRow::Reward::BallColor:
      reward.ExpectOnly({"kind", "newMax"});
      // At least 1 and at most the number of ball colours, so a quest cannot announce a colour
      // beyond kColorCount.
      row.newMax = static_cast<int32_t>(reward.Whole("newMax", 1, BallColorUnlock::kColorCount));
      break;
  }
  return row;
}

}  // namespace

std::vector<QuestRow> QuestRow::ReadAll(const ContentNode& document) {
  document.ExpectOnly({"quests"});
  // The panel has room for 16 rows.
  ContentNode list = document.List("quests", 1, 16);
  // The id, turned into text, is the key that must differ between rows; the last two arguments are
  // the field and the problem to report for a repeated one.
  return ReadDistinctList<QuestRow>(
      list, ReadRow, [](const QuestRow& row) { return std::to_string(row.id); }, "id", "is used by an earlier quest");
}

#include "content/content_texts.h"

#include "content/content_distinct_list.h"
#include "content/content_node.h"

GameTexts GameTexts::Read(const ContentNode& document) {
  document.ExpectOnly({"splash", "tutorial", "perfectWave", "penalty", "boss", "paused", "tabs", "upgrades", "levelUp", "videos",
                       "gameOver", "offline", "settings", "quests", "moments"});
  GameTexts t;
  ContentNode splash = document.Member("splash");
  splash.ExpectOnly({"title", "subtitle"});
  t.splashTitle = splash.Text("title");
  t.splashSubtitle = splash.Text("subtitle");
  ContentNode tutorial = document.Member("tutorial");
  tutorial.ExpectOnly({"title", "body"});
  t.tutorialTitle = tutorial.Text("title");
  t.tutorialBody = tutorial.Text("body");
  // Exactly three: the wave-clear bonus loads "perfectWave" + 0, 1 or 2.
  ContentNode waves = document.List("perfectWave", 3, 3);
  for (size_t i = 0; i < 3; ++i) {
    ContentNode wave = waves.Item(i);
    wave.ExpectOnly({"title", "color"});
    t.perfectWave[i] = {wave.Text("title"), wave.Colour("color")};
  }
  t.penalty = document.Text("penalty");
  t.boss = document.Text("boss");
  t.paused = document.Text("paused");
  ContentNode tabs = document.Member("tabs");
  tabs.ExpectOnly({"upgrades", "quests"});
  t.tabUpgrades = tabs.Text("upgrades");
  t.tabQuests = tabs.Text("quests");
  ContentNode upgrades = document.Member("upgrades");
  upgrades.ExpectOnly({"maxBallNum", "ballDamage", "tapDamage", "ballSpeed", "offline", "fireRate"});
  const char* rows[] = {"maxBallNum", "ballDamage", "tapDamage", "ballSpeed", "offline", "fireRate"};
  for (size_t i = 0; i < 6; ++i) t.upgrades[i] = upgrades.Text(rows[i]);
  ContentNode levelUp = document.Member("levelUp");
  levelUp.ExpectOnly({"title", "bonus", "continue", "double"});
  t.levelUpTitle = levelUp.Text("title");
  t.levelUpBonus = levelUp.Text("bonus");
  t.levelUpContinue = levelUp.Text("continue");
  t.levelUpDouble = levelUp.Text("double");
  ContentNode gameOver = document.Member("gameOver");
  gameOver.ExpectOnly({"title", "body", "continue"});
  t.gameOverTitle = gameOver.Text("title");
  t.gameOverBody = gameOver.Text("body");
  t.gameOverContinue = gameOver.Text("continue");
  ContentNode offline = document.Member("offline");
  offline.ExpectOnly({"title", "body", "collect", "video"});
  t.offlineTitle = offline.Text("title");
  t.offlineBody = offline.Text("body");
  t.offlineCollect = offline.Text("collect");
  t.offlineVideo = offline.Text("video");
  ContentNode videos = document.Member("videos");
  videos.ExpectOnly({"boost", "tapBoost"});
  t.videoBoost = videos.Text("boost");
  t.videoTapBoost = videos.Text("tapBoost");
  ContentNode settings = document.Member("settings");
  settings.ExpectOnly({"title", "blockSpeed", "slow", "fast", "close"});
  t.settingsTitle = settings.Text("title");
  t.settingsBlockSpeed = settings.Text("blockSpeed");
  t.settingsSlow = settings.Text("slow");
  t.settingsFast = settings.Text("fast");
  t.settingsClose = settings.Text("close");
  ContentNode quests = document.Member("quests");
  quests.ExpectOnly({"title", "collect", "locked", "done"});
  t.questsTitle = quests.Text("title");
  t.questsCollect = quests.Text("collect");
  t.questsLocked = quests.Text("locked");
  t.questsDone = quests.Text("done");
  ContentNode moments = document.Member("moments");
  moments.ExpectOnly({"levelUp", "bossDown"});
  t.momentLevelUp = moments.Text("levelUp");
  t.momentBossDown = moments.Text("bossDown");
  return t;
}

namespace {

QuestRow ReadRow(const ContentNode& node) {
  node.ExpectOnly({"id", "type", "target", "unlockLevel", "title", "reward"});
  QuestRow row;
  row.id = static_cast<int32_t>(node.Whole("id", 0, INT32_MAX));
  row.type = node.Choice("type", {"destroyBlock", "completeLevel", "tapDamage", "useBoosters", "laserDestroy",
                                  "destroyBoss", "tapLevel", "perfectWave", "fireRateLevel"});
  row.target = static_cast<int32_t>(node.Whole("target", 1, INT32_MAX));
  row.unlockLevel = static_cast<int32_t>(node.Whole("unlockLevel", 0, 100000));
  row.title = node.Text("title");
  ContentNode reward = node.Member("reward");
  row.reward = static_cast<QuestRow::Reward>(reward.Choice("kind", {"money", "booster", "ballColor"}));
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
      row.newMax = static_cast<int32_t>(reward.Whole("newMax", 0, 1000));
      break;
  }
  return row;
}

}  // namespace

std::vector<QuestRow> QuestRow::ReadAll(const ContentNode& document) {
  document.ExpectOnly({"quests"});
  // The panel has room for 16 rows.
  ContentNode list = document.List("quests", 1, 16);
  return ReadDistinctList<QuestRow>(
      list, ReadRow, [](const QuestRow& row) { return std::to_string(row.id); }, "id", "is used by an earlier quest");
}

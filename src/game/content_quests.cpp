/*
 * Turns the quest document into rows, kept in file order. ReadAll walks the list, has ReadRow
 * convert one node at a time, and compares each new id with the rows already accepted before
 * storing it.
 */
#include "game/content_quests.h"

#include "game/content_node.h"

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
  // The chosen name's position becomes the enum value, so the names must stay in the order of
  // QuestRow::Reward: "booster" is at 1, which is Booster.
  row.reward = static_cast<QuestRow::Reward>(reward.Choice("kind", {"money", "booster", "ballColor"}));
  // Accepted keys depend on the kind, so they are listed here and not before the choice. Fields of
  // the other kinds keep their default 0.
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
  std::vector<QuestRow> rows;
  for (size_t i = 0; i < list.Count(); ++i) {
    ContentNode node = list.Item(i);
    QuestRow row = ReadRow(node);
    // Comparing with all earlier rows is cheap at this size: 16 rows need at most 120 comparisons.
    for (const QuestRow& earlier : rows)
      if (earlier.id == row.id) node.Fail("id", std::to_string(row.id) + " is used by an earlier quest");
    rows.push_back(std::move(row));
  }
  return rows;
}

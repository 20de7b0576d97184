// The order of the quest list: rows ready to collect, then running rows,
// then locked rows by the level that unlocks them, then collected rows;
// the content's order within each group.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/quest_order.h"
#include "economy_fixture.h"

namespace economy_test {
namespace {

enum class State { running, full, locked, collected };

struct Row {
  int32_t id;
  State state;
  int32_t unlockLevel = 0;
};

struct Case {
  std::string name;
  std::vector<Row> rows;
  std::vector<int32_t> listed;  // ids, top to bottom
};

class QuestOrderTest : public EconomyFixture {
 protected:
  /// The rows in the given states, without a frame (the rows' own step would re-check them).
  void Make(const std::vector<Row>& rows) {
    BuildScene();
    for (const Row& r : rows) {
      Level* level = AddQuest(r.id, Level::Type::destroyBlock, 10, r.unlockLevel).level;
      level->isUnlocked = r.state != State::locked;
      level->progression = r.state == State::full ? 10 : r.state == State::running ? 3 : 0;
      if (r.state == State::collected) {
        level->rewardCollected = true;
        level->progression = Level::kCollectedProgression;
      }
    }
  }
  std::vector<int32_t> ListedIds() {
    std::vector<int32_t> order;
    QuestOrder::Sort(stats->levels, order);
    std::vector<int32_t> ids;
    for (int32_t i : order) ids.push_back(stats->levels[static_cast<size_t>(i)]->id);
    return ids;
  }
};

TEST_F(QuestOrderTest, ListsCollectableThenRunningThenLockedByLevelThenCollected) {
  const std::vector<Case> cases = {
      {"all running keep the content's order", {{1, State::running}, {2, State::running}, {3, State::running}}, {1, 2, 3}},
      {"a full row rises above running ones", {{1, State::running}, {2, State::running}, {3, State::full}}, {3, 1, 2}},
      {"locked rows sink, the lowest unlock level first",
       {{1, State::locked, 6}, {2, State::running}, {3, State::locked, 2}, {4, State::locked, 6}, {5, State::locked, 4}},
       {2, 3, 5, 1, 4}},
      {"a collected row is done, not collectable", {{1, State::collected}, {2, State::running}, {3, State::locked, 1}},
       {2, 3, 1}},
      {"every stage at once",
       {{1, State::running},
        {2, State::full},
        {3, State::locked, 5},
        {4, State::locked, 2},
        {5, State::collected},
        {6, State::full},
        {7, State::running}},
       {2, 6, 1, 7, 4, 3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.rows);
    EXPECT_EQ(ListedIds(), c.listed);
    world->Shutdown();
    world = std::make_unique<World>();
    quests = nullptr;
  }
}

TEST_F(QuestOrderTest, ARowMovesWithItsState) {
  PlayerPrefs::SetInt("CURRENT_LEVEL", 1);
  BuildScene();
  AddQuest(1, Level::Type::destroyBlock, 10, 0);
  AddQuest(2, Level::Type::destroyBlock, 10, 2);
  Level* third = AddQuest(3, Level::Type::destroyBlock, 10, 0).level;
  world->Frame();
  world->RunGameSeconds(0.5);  // the rows load
  EXPECT_EQ(ListedIds(), (std::vector<int32_t>{1, 3, 2}));

  third->progression = 10;  // full: it moves to the top
  world->Frame();
  EXPECT_EQ(ListedIds(), (std::vector<int32_t>{3, 1, 2}));

  third->CollectMoney(100);  // collected: it goes to the end
  bar->level = 2;            // the locked row opens
  world->Frame();
  EXPECT_EQ(ListedIds(), (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace economy_test

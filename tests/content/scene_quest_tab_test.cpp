// The quest tab of the main scene: its rows stand in the list's order and
// move when their state changes, and each row's reward caption says what
// the row pays.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/content_library.h"
#include "economy/level.h"
#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

class SceneQuestTab : public MainSceneFixture {
 protected:
  /// The ids of the rows from the top of the list down, as drawn.
  std::vector<int32_t> IdsTopDown() {
    std::vector<Level*> rows;
    for (const auto& row : Statistics::_instance->levels)
      if (row) rows.push_back(row.get());
    std::sort(rows.begin(), rows.end(), [](Level* a, Level* b) {
      return a->GetComponent<RectTransform>()->anchoredPosition().y > b->GetComponent<RectTransform>()->anchoredPosition().y;
    });
    std::vector<int32_t> ids;
    for (Level* row : rows) ids.push_back(row->id);
    return ids;
  }
  Level* Row(int32_t id) {
    for (const auto& row : Statistics::_instance->levels)
      if (row && row->id == id) return row.get();
    return nullptr;
  }
};

TEST_F(SceneQuestTab, RowsStandInTheListsOrderAndMoveWithTheirState) {
  SkipSplashAndHoldTheGame();
  Press("Quests tab");
  // A first start at level 0: the rows of level 0 run, the rest wait by level.
  const std::vector<int32_t> start = IdsTopDown();
  ASSERT_EQ(start.size(), 16u);
  EXPECT_EQ(std::vector<int32_t>(start.begin(), start.begin() + 3), (std::vector<int32_t>{1, 2, 3}));
  int32_t lastUnlock = -1;
  for (size_t i = 3; i < start.size(); ++i) {
    EXPECT_GE(Row(start[i])->levelToUnlock, lastUnlock) << "row " << start[i];
    lastUnlock = Row(start[i])->levelToUnlock;
  }

  // The third row fills: it goes to the top and offers its reward there.
  Row(3)->progression = Row(3)->allProgression;
  world->RunFrames(1);
  EXPECT_EQ(IdsTopDown().front(), 3);
  EXPECT_TRUE(Row(3)->button->gameObject()->activeSelf());
  // Collected, it goes to the end of the list.
  Row(3)->button->Press();
  world->RunFrames(1);
  EXPECT_EQ(IdsTopDown().back(), 3);
  EXPECT_EQ(IdsTopDown().front(), 1);
}

TEST_F(SceneQuestTab, EachRewardCaptionSaysWhatItsRowPays) {
  SkipSplashAndHoldTheGame();
  Press("Quests tab");
  std::map<int32_t, std::string> captions;
  for (const auto& row : Statistics::_instance->levels)
    captions[row->id] = row->transform()->Find("Reward")->gameObject()->GetComponent<Text>()->text;
  // Money rows name their amount, the booster rows the booster and its
  // time, and the four ball-colour rows four colours.
  EXPECT_EQ(captions[1], "+1.00K MONEY");
  EXPECT_EQ(captions[15], "+120K MONEY");
  EXPECT_EQ(captions[3], "x2 BOOST 2:00");
  EXPECT_EQ(captions[6], "GOLD BALLS");
  EXPECT_EQ(captions[10], "RUBY BALLS");
  EXPECT_EQ(captions[14], "JADE BALLS");
  EXPECT_EQ(captions[16], "VIOLET BALLS");
}

}  // namespace
}  // namespace scene_test

// The next steps for a new player: the tap hint once blocks are in the
// field, the upgrade hint (with its arrow over the card) the first time
// the money covers one; each shown once per installation and kept in the
// save, so a later start shows neither again.
#include <gtest/gtest.h>

#include <string>

#include "content/next_step_hints.h"
#include "economy/statistics.h"
#include "economy/toast.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/ui/text.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

class Hints : public MainSceneFixture {
 protected:
  /// Every message the toast has shown or holds, counted for `message`.
  int Said(const std::string& message) {
    Toast* toast = Toast::instance.get();
    int count = 0;
    for (const Toast::AToast& queued : toast->queue) count += queued.msg == message ? 1 : 0;
    Text* shown = toast->messageTransform->gameObject()->GetComponent<Text>();
    if (toast->isShowing && shown && shown->text == message) ++count;
    return count;
  }
  NextStepHints* Component() {
    std::vector<NextStepHints*> all = FindObjectsOfTypeAll<NextStepHints>();
    return all.size() == 1 ? all[0] : nullptr;
  }
  void Restart() {
    TearDown();
    SetUp();
  }
};

TEST_F(Hints, EachHintShowsOnceAndIsRememberedInTheSave) {
  world->RunFrames(4 * 60);
  NextStepHints* hints = Component();
  ASSERT_NE(hints, nullptr);
  EXPECT_EQ(Said(hints->tapHint), 1) << "blocks are in the field: tap them";
  EXPECT_EQ(PlayerPrefs::GetInt(NextStepHints::kTapHintKey), 1);
  EXPECT_EQ(Said(hints->upgradeHint), 0) << "no money for an upgrade yet";
  EXPECT_FALSE(hints->arrow->activeSelf());

  // Money enough for the cheapest upgrade (the fire rate's 50).
  GameManager::_instance->Pause(true);
  Statistics::_instance->AddMoney(Amount(60) - Statistics::_instance->money);
  world->RunFrames(2);
  EXPECT_EQ(Said(hints->upgradeHint), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(NextStepHints::kUpgradeHintKey), 1);
  EXPECT_TRUE(hints->arrow->activeSelf()) << "pointing at the card";
  world->RunFrames(static_cast<int>(NextStepHints::kHintSeconds * 60) + 2);
  EXPECT_FALSE(hints->arrow->activeSelf());
  // More money later: no second hint.
  Statistics::_instance->AddMoney(Amount(1000));
  world->RunFrames(2);
  EXPECT_EQ(Said(hints->upgradeHint), 0);

  // A later start with the same save: neither hint again, whatever is affordable.
  Restart();
  world->RunFrames(4 * 60);
  hints = Component();
  ASSERT_NE(hints, nullptr);
  Statistics::_instance->AddMoney(Amount(100000));
  world->RunFrames(2);
  EXPECT_EQ(Said(hints->tapHint), 0);
  EXPECT_EQ(Said(hints->upgradeHint), 0);
  EXPECT_FALSE(hints->arrow->activeSelf());
}

TEST_F(Hints, ThePointerWaitsForAndHidesUnderAnOpenPanel) {
  world->RunFrames(4 * 60);
  NextStepHints* hints = Component();
  ASSERT_NE(hints, nullptr);
  GameManager::_instance->Pause(true);
  // Money enough for an upgrade while the quest list is open: no hint yet.
  Press("Quests tab");
  Statistics::_instance->AddMoney(Amount(60) - Statistics::_instance->money);
  world->RunFrames(2);
  EXPECT_EQ(Said(hints->upgradeHint), 0);
  EXPECT_FALSE(hints->arrow->activeSelf());
  // Closed: the hint and its pointer come.
  Press("Upgrades tab");
  EXPECT_EQ(Said(hints->upgradeHint), 1);
  EXPECT_TRUE(hints->arrow->activeSelf());
  // Opened again while the pointer shows: it hides, and is back on closing.
  Press("Quests tab");
  EXPECT_FALSE(hints->arrow->activeSelf()) << "no pointer over the list";
  Press("Upgrades tab");
  EXPECT_TRUE(hints->arrow->activeSelf());
  world->RunFrames(static_cast<int>(NextStepHints::kHintSeconds * 60) + 2);
  EXPECT_FALSE(hints->arrow->activeSelf());
}

}  // namespace
}  // namespace scene_test

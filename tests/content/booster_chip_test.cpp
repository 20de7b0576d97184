// The booster chips of the top panel: each shows while its booster runs,
// with the time left, and goes when the booster ends.
#include <string>

#include "content/booster_chip.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"
#include "play/game_manager.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

TEST(BoosterChipCaption, ShowsMinutesAndSecondsLeftRoundedUp) {
  struct Case {
    float seconds;
    const char* caption;
  };
  for (const Case& c : {Case{120, "x2 2:00"}, Case{119.01f, "x2 2:00"}, Case{27, "x2 0:27"}, Case{26.5f, "x2 0:27"},
                        Case{60.5f, "x2 1:01"}, Case{0.01f, "x2 0:01"}})
    EXPECT_EQ(BoosterChip::CaptionFor("x2", c.seconds), c.caption) << c.seconds;
}

class SceneBoosterChip : public MainSceneFixture {
 protected:
  /// The chip of that name, shown or not.
  static GameObject* Chip(const char* name) {
    GameObject* column = GameObject::Find("Booster Chips");
    Transform* chip = column ? column->transform()->Find(name) : nullptr;
    return chip ? chip->gameObject() : nullptr;
  }
  static std::string Caption(const char* name) {
    return Chip(name)->transform()->Find("Caption")->gameObject()->GetComponent<Text>()->text;
  }
  static bool Shown(const char* name) { return Chip(name)->activeInHierarchy(); }
};

TEST_F(SceneBoosterChip, ShowsTheTimeLeftWhileABoosterRunsAndGoesWhenItEnds) {
  world->RunFrames(4 * 60);
  ASSERT_NE(Chip("Boost chip"), nullptr);
  ASSERT_NE(Chip("Tap boost chip"), nullptr);
  EXPECT_FALSE(Shown("Boost chip"));
  EXPECT_FALSE(Shown("Tap boost chip"));

  GameManager* gm = GameManager::_instance.get();
  gm->DestroyAllBlocks();  // no block reaches the bottom and stops time meanwhile
  gm->boostTime = 27.5f;
  world->RunFrames(2);
  ASSERT_TRUE(Shown("Boost chip"));
  EXPECT_EQ(Caption("Boost chip"), "x2 0:28");
  EXPECT_FALSE(Shown("Tap boost chip"));
  world->RunGameSeconds(1.0);
  EXPECT_EQ(Caption("Boost chip"), "x2 0:27");

  gm->tapBoostTime = 60;
  world->RunFrames(1);
  EXPECT_TRUE(Shown("Tap boost chip"));
  EXPECT_EQ(Caption("Tap boost chip"), "TAP x5 1:00");

  // The ball booster runs out; the tap booster still runs.
  gm->boostTime = 0.5f;
  world->RunGameSeconds(1.0);
  EXPECT_FALSE(Shown("Boost chip"));
  EXPECT_TRUE(Shown("Tap boost chip"));
  EXPECT_EQ(Caption("Tap boost chip"), "TAP x5 0:59");
  // Set again, the booster's chip comes back with its new time.
  gm->boostTime = 120;
  world->RunFrames(1);
  EXPECT_TRUE(Shown("Boost chip"));
  EXPECT_EQ(Caption("Boost chip"), "x2 2:00");
}

}  // namespace
}  // namespace scene_test

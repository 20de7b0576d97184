// The keyboard through the input layer, as a window delivers it: Escape
// closes the panel in front or pauses, Space pauses, M mutes; a dialog's
// Escape is the dialog's alone, and nothing acts under the splash.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/game_keys.h"
#include "economy/level_bar.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/input/input_system.h"
#include "platform/services/desktop/desktop_native_dialogs.h"
#include "play/game_manager.h"
#include "play/sound_manager.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

// Each key goes in through the input queue, so a test covers the whole path from a queued event to
// its effect, which it then reads from the game's singletons or from named scene objects. One
// scene lives through a whole test, so what one key leaves behind is where the next one starts.
class SceneKeys : public MainSceneFixture {
 protected:
  // The press gets a frame of its own before the release is queued, so the two never fall into the
  // same frame. One call moves the world on by three frames.
  void Key(const std::string& key) {
    systems.input->QueueKey(key, true);
    world->RunFrames(1);
    systems.input->QueueKey(key, false);
    world->RunFrames(2);
  }
  static bool Paused() { return GameManager::_instance->isPaused; }
  // The answer is false for a name that finds nothing, and also for an object whose parent is
  // inactive.
  static bool Shown(const char* name) {
    GameObject* object = GameObject::Find(name);
    return object && object->activeInHierarchy();
  }
};

TEST_F(SceneKeys, EachKeyDoesItsOneThing) {
  world->RunFrames(4 * 60);
  ASSERT_FALSE(Paused());
  struct Case {
    const char* what;
    std::function<void()> before;  // what is on screen when the key goes down
    const char* key;
    std::function<bool()> done;    // what the key did
    bool pausedAfter;
  };
  // The rows run in order on one scene and depend on it: "Space resumes" needs the pause left by
  // the row before, and "Escape then closes it" needs the quest tab still open and paused.
  const Case cases[] = {
      {"Space pauses", [] {}, GameKeys::kPause, [] { return true; }, true},
      {"Space resumes", [] {}, GameKeys::kPause, [] { return true; }, false},
      {"Escape with nothing open pauses", [] {}, GameKeys::kEscape, [] { return true; }, true},
      {"and resumes", [] {}, GameKeys::kEscape, [] { return true; }, false},
      {"Escape closes the settings", [this] { MainSceneFixture::Press("Settings"); }, GameKeys::kEscape,
       [] { return !Shown("Settings Panel"); }, false},
      {"Escape closes the quest tab", [this] { MainSceneFixture::Press("Quests tab"); }, GameKeys::kEscape,
       [] { return !Shown("Quests"); }, false},
      {"Space under the quest tab leaves the pause to the tab", [this] { MainSceneFixture::Press("Quests tab"); },
       GameKeys::kPause, [] { return Shown("Quests"); }, true},
      {"Escape then closes it", [] {}, GameKeys::kEscape, [] { return !Shown("Quests"); }, false},
      {"Escape at a game over is TRY AGAIN",
       [this] {
         // A count below zero is what brings up the game over panel; the frames after it let the
         // panel appear before Escape arrives.
         LevelBar::_instance->destroyedBlocks = -1;
         world->RunFrames(2);
       },
       GameKeys::kEscape,
       [] { return !LevelBar::_instance->gameOverPanel->activeSelf() && Time::timeScale() == 1; }, false},
      {"Escape on a dialog dismisses the dialog only",
       [] { DesktopNativeDialogs::Draw({"Rate us", "Do you like the game?", {}, nullptr, ""}, {}); }, GameKeys::kEscape,
       [] { return GameObject::Find("NativeDialog") == nullptr; }, false},
  };
  for (const Case& c : cases) {
    c.before();
    world->RunFrames(2);
    Key(c.key);
    EXPECT_TRUE(c.done()) << c.what;
    EXPECT_EQ(Paused(), c.pausedAfter) << c.what;
  }

  // Both checks compare with the value read here, so the test holds whether the scene starts with
  // sound or without.
  const bool sound = SoundManager::_instance->hasSound;
  Key(GameKeys::kMute);
  EXPECT_NE(SoundManager::_instance->hasSound, sound) << "M mutes";
  Key(GameKeys::kMute);
  EXPECT_EQ(SoundManager::_instance->hasSound, sound) << "and M again brings the sound back";
}

TEST_F(SceneKeys, NoKeyActsUnderTheSplash) {
  world->RunFrames(10);
  const bool sound = SoundManager::_instance->hasSound;
  for (const char* key : {GameKeys::kPause, GameKeys::kEscape, GameKeys::kMute}) Key(key);
  EXPECT_EQ(SoundManager::_instance->hasSound, sound);
  // The pause is looked at only once the splash is over, so a key that was held back and acted
  // late would show up too.
  world->RunFrames(4 * 60);
  EXPECT_FALSE(Paused()) << "no pause of the player's was left by the keys";
}

}  // namespace
}  // namespace scene_test

// The main scene drawn by the offscreen renderer in its main states: the
// splash, the field, the quest tab, the settings, a boss, the level-up and
// game-over windows and the offline reward. With CANNONFALL_SCENE_PNG set
// the field is saved there and the other states beside it
// (cannonfall_scene_quests.png, ...), which is how the look is checked by
// eye; the assertions check a few pixels that must hold in any case.
#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdlib>
#include <string>

#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "economy/toast.h"
#include "platform/input/synthetic_input.h"
#include "platform/render/camera.h"
#include "play/block.h"
#include "play/player.h"
#include "play/laser.h"
#include "play/move_down.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "play/game_manager.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

class SceneScreenshot : public MainSceneFixture {
 protected:
  SceneScreenshot() { display = PlatformSystems::Display::Offscreen; }
  /// Saves the last frame when pictures were asked for: "" the field, else a suffix.
  void Save(const std::string& state) {
    const char* path = std::getenv("CANNONFALL_SCENE_PNG");
    if (!path) return;
    std::string file = path;
    if (!state.empty()) {
      size_t dot = file.rfind(".png");
      file = (dot == std::string::npos ? file : file.substr(0, dot)) + "_" + state + ".png";
    }
    EXPECT_TRUE(backend()->SavePng(file));
  }
  Color Pixel(int x, int yFromTop) { return backend()->canvas().ColorAt(x, yFromTop); }
  static float Brightness(Color c) { return (c.r + c.g + c.b) / 3; }
};

TEST_F(SceneScreenshot, DrawsEveryStateOfTheScene) {
  ASSERT_NE(backend(), nullptr);
  world->RunFrames(30);
  Save("splash");
  // The splash covers everything with its title over a dark cover.
  EXPECT_LT(Brightness(Pixel(10, 10)), 0.4f);

  world->RunGameSeconds(6.0);
  Save("");
  // The field: a dark background between light panels.
  EXPECT_LT(Brightness(Pixel(270, 500)), 0.3f);

  // Action: the player aims to the left, a laser fires, a block bursts, a
  // block reaches the bottom and a message shows.
  SyntheticInput::Press({150, 700});
  world->RunFrames(2);
  SyntheticInput::Move({140, 690});
  world->RunGameSeconds(2.0);
  for (Laser* laser : FindObjectsOfType<Laser>()) laser->StartCoroutine(laser->LaserUp());
  GameManager* gm = GameManager::_instance.get();
  // The lowest block bursts, the next lowest is taken as if it reached the bottom.
  std::vector<Block*> listed;
  for (const auto& b : gm->blocks)
    if (b) listed.push_back(b->GetComponent<Block>());
  std::sort(listed.begin(), listed.end(),
            [](Block* a, Block* b) { return a->transform()->position().y < b->transform()->position().y; });
  if (listed.size() > 2) {
    // Enough on the level bar that the block at the bottom costs its
    // points without ending the run (the waves only start after the splash).
    LevelBar::_instance->destroyedBlocks = std::max(LevelBar::_instance->destroyedBlocks, 20);
    listed[0]->DestroyBlock();
    listed[1]->HitBottom();
  }
  Toast::instance->ShowMessage("Boost activated", 2);
  GameManager::_instance->boostTime = 27.4f;  // its chip under the top panel
  world->RunFrames(5);
  Save("action");
  SyntheticInput::Release();
  world->RunFrames(2);
  // The recall: balls head for the muzzle with their trails.
  Press("Recall");
  world->RunFrames(12);
  Save("recall");

  // A player at level 8 sees every row open, each with its reward.
  const int32_t level = LevelBar::_instance->level;
  LevelBar::_instance->level = 8;
  world->RunFrames(150);  // its level banner comes and goes
  GameManager::_instance->DestroyAllBlocks();  // no hit under the list
  world->RunFrames(30);
  Press("Quests tab");
  // One row ready to collect (at the top), one collected (at the end) with its message up.
  for (const auto& quest : Statistics::_instance->levels)
    if (quest && (quest->id == 2 || quest->id == 3)) quest->progression = quest->allProgression;
  world->RunFrames(1);
  for (const auto& quest : Statistics::_instance->levels)
    if (quest && quest->id == 3 && quest->button) quest->button->Press();
  world->RunFrames(3);
  Save("quests");
  LevelBar::_instance->level = level;
  Press("Upgrades tab");

  Press("Settings");
  Save("settings");
  Press("Close");

  // A boss: the next wave after the field is cleared.
  GameManager::_instance->waveNum = 3;
  GameManager::_instance->DestroyAllBlocks();
  world->RunGameSeconds(4.0);
  Save("boss");
  // Its fall: every block of the boss destroyed by a hit.
  for (const auto& b : std::vector<Ref<GameObject>>(gm->blocks))
    if (Block* block = b ? b->GetComponent<Block>() : nullptr) block->HitByBallDamage(block->hp + Amount(1));
  world->RunFrames(8);
  Save("bossdown");

  // The wave-clear display, as when the boss's last block is gone.
  std::vector<MoveDown*> movers = FindObjectsOfType<MoveDown>();
  ASSERT_FALSE(movers.empty());
  movers.front()->DestructionBonus();
  world->RunFrames(20);
  Save("waveclear");

  LevelBar::_instance->destroyedBlocks = LevelBar::_instance->allBlocksToUpgrade;
  world->RunFrames(3);
  Save("levelup");
  Press("Continue");

  LevelBar::_instance->destroyedBlocks = -1;
  world->RunFrames(3);
  Save("gameover");
  Press("Continue");

  Statistics::_instance->offlineIncomeText->transform()->parent()->parent()->gameObject()->SetActive(true);
  world->RunFrames(2);
  Save("offline");
  EXPECT_EQ(Errors(), "");
}

TEST_F(SceneScreenshot, FitsATallerScreen) {
  // A 9:19.5 window: the 9:16 picture keeps its layout, letterboxed.
  backend()->Resize(540, 1170);
  world->RunGameSeconds(5.0);
  Save("tall");
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->orthographicSize, 5.0f, 1e-3f);
  EXPECT_EQ(backend()->canvas().height(), 960);
  EXPECT_EQ(backend()->fit().y, 105);
  // The cannon stays above the dock: its screen height is above the dock's top.
  float dockTop = SceneBuilder::kDockHeight * (540.0f / SceneBuilder::kReferenceWidth);
  Vector3 cannon = camera->WorldToScreenPoint(Player::_instance->transform()->position());
  EXPECT_GT(cannon.y, dockTop);
  EXPECT_EQ(Errors(), "");
}

class FirstLaunchScreenshot : public SceneScreenshot {
 protected:
  FirstLaunchScreenshot() { firstLaunch = true; }
};

TEST_F(FirstLaunchScreenshot, ShowsTheTutorialOverAnEmptyField) {
  world->RunGameSeconds(3.5);
  Save("tutorial");
  // The tutorial panel is drawn in the middle of the field.
  EXPECT_GT(Brightness(Pixel(270, 480)), Brightness(Pixel(270, 300)));
  EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace scene_test

#pragma once
// The main scene, built from the shipped content into a headless World with
// every platform system (offscreen renderer, silent audio) and an in-memory
// preference store. Deterministic: manual clock, fixed seed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/platform_systems.h"
#include "content/scene_builder.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/software_render_backend.h"
#include "platform/ui/button.h"
#include "play/game_manager.h"
#include "support/game_state_fixture.h"
#include "content/service_systems.h"

namespace scene_test {

class MainSceneFixture : public GameStateFixture {
 protected:
  void SetUp() override {
    Screen::Set(540, 960);
    if (!firstLaunch) PlayerPrefs::SetInt("FIRST_LAUNCH", 1);
    world = std::make_unique<World>(nullptr, 7);
    PlatformSystems::Options platform;
    platform.display = display;
    platform.width = windowWidth;
    platform.height = windowHeight;
    systems = PlatformSystems::AddTo(*world, platform);
    ServiceSystems::AddTo(*world, services);
    RegisterGameScenes();
    SceneManager::LoadScene("main");
  }
  void TearDown() override {
    world->Shutdown();
    world.reset();
  }

  SoftwareRenderBackend* backend() { return dynamic_cast<SoftwareRenderBackend*>(&systems.render->backend()); }

  /// Times the clip of that name was played so far; -1 without the null
  /// audio backend that records plays.
  int Played(const std::string& clip) {
    auto* null = dynamic_cast<NullAudioBackend*>(&systems.audio->backend());
    if (!null) return -1;
    int count = 0;
    for (const NullAudioBackend::PlayRecord& play : null->plays()) count += play.clipName == clip ? 1 : 0;
    return count;
  }

  /// Presses the button on the object of that name, then lets the given
  /// frames run so the press takes effect.
  void Press(const std::string& name, int framesAfter = 2) {
    GameObject* object = GameObject::Find(name);
    ASSERT_NE(object, nullptr) << name;
    Button* button = object->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << name;
    button->Press();
    world->RunFrames(framesAfter);
  }

  /// Past the splash, with the game paused: no wave or ball of the game
  /// itself moves the counters under a test that stages its own events.
  void SkipSplashAndHoldTheGame() {
    world->RunFrames(4 * 60);
    GameManager::_instance->Pause(true);
    world->RunFrames(90);
  }

  /// Every error line logged so far, one per line.
  std::string Errors() const {
    std::string errors;
    for (const auto& entry : log.entries())
      if (entry.level == LogLevel::Error) errors += entry.line + "\n";
    return errors;
  }

  /// Set before SetUp: the very first start (no "FIRST_LAUNCH"), the renderer.
  bool firstLaunch = false;
  /// The outside services: by default headless, storing nothing, with no
  /// HTTP client and a network that reads as there whatever the machine has.
  ServiceSystems::Options services = [] {
    ServiceSystems::Options options;
    options.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    return options;
  }();
  /// Each frame's draw list, or (Offscreen) its pixels too.
  PlatformSystems::Display display = PlatformSystems::Display::DrawList;
  /// The offscreen surface the scene is drawn in.
  int windowWidth = 540;
  int windowHeight = 960;
  std::unique_ptr<World> world;
  PlatformSystems systems;
};

}  // namespace scene_test

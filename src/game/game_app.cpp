#include "game/game_app.h"

#include <cstdio>
#include <filesystem>

#include "game/demo_scene.h"
#include "game/game_version.h"
#include "game/platform_systems.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/render_system.h"

GameApp::GameApp(CommandLine line) : line_(std::move(line)) {}

GameApp::~GameApp() {
  PlayerPrefs::SetStore(nullptr);
  if (logFile_) Log::RemoveSink(logFile_.get());
}

bool GameApp::LoadSettings() {
  std::vector<std::string> sets;
  for (const std::string& s : line_.settings) {
    sets.push_back("--set");
    sets.push_back(s);
  }
  try {
    Settings::SetCurrent(Settings::Load(std::string(CANNONFALL_ASSETS_DIR) + "/settings.json", sets));
  } catch (const SettingsError& error) {
    std::fprintf(stderr, "cannonfall: %s\n", error.what());
    return false;
  }
  Application::SetIdentifier(Settings::Current().GetString("applicationIdentifier", Application::identifier()));
  return true;
}

void GameApp::OpenPreferences() {
  std::string dir = line_.dataDir.empty() ? PreferenceStore::DefaultDataDirectory() : line_.dataDir;
  Application::SetPersistentDataPath(dir);
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  logFile_ = std::make_unique<FileLogSink>(dir + "/cannonfall.log");
  if (logFile_->IsOpen()) Log::AddSink(logFile_.get());
  store_ = PreferenceStore::Open(PreferenceStore::PathIn(dir));
  PlayerPrefs::SetStore(store_.get());
}

int GameApp::Run() {
  if (!LoadSettings()) return 2;
  OpenPreferences();
  Log::Info(std::string("Cannonfall ") + GameVersion() + " starting");

  // A window runs on the wall clock; headless runs on the manual clock, as
  // fast as the machine allows and the same every time for one seed.
  bool headless = line_.headless;
  std::unique_ptr<Clock> clock;
  if (headless) clock = std::make_unique<ManualClock>(1.0 / 60.0);
  else clock = std::make_unique<RealClock>();
  World world(std::move(clock), line_.seed);
  std::string backend = headless ? (line_.screenshot.empty() ? "null" : "software") : "window";
  PlatformSystems systems = PlatformSystems::AddTo(world, backend, headless ? "null" : "sdl");
  if (!headless && systems.render->backend().name() != "window") {
    Log::Error("No window could be opened; run with --headless on a machine without a display");
    return 1;
  }
  Application::SetWindowed(!headless);

  RegisterDemoScene();
  std::string scene = line_.scene.empty() ? "demo" : line_.scene;
  SceneManager::LoadScene(scene);
  if (SceneManager::activeSceneName() != scene) {
    std::fprintf(stderr, "cannonfall: there is no scene '%s'\n", scene.c_str());
    return 2;
  }

  // Without a window something must end the run.
  long long frames = line_.frames.value_or(headless && !line_.seconds ? 600 : -1);
  double endTime = line_.seconds.value_or(-1);
  for (long long frame = 0; !world.quitRequested(); ++frame) {
    if (frames >= 0 && frame >= frames) break;
    if (endTime >= 0 && world.time().time >= endTime - 1e-9) break;
    if (systems.render->backend().quitRequested()) break;
    world.Frame();
  }
  if (!line_.screenshot.empty()) {
    if (systems.render->backend().SavePng(line_.screenshot)) {
      std::printf("screenshot: %s\n", line_.screenshot.c_str());
    } else {
      Log::Error("The screenshot " + line_.screenshot + " could not be saved");
    }
  }
  std::printf("frames: %d\ngame time: %.3f s\n", Time::frameCount(), Time::time());
  world.Shutdown();
  return 0;
}

#include "game/game_app.h"

#include <cstdio>
#include <filesystem>

#include "game/game_version.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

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

  World world(nullptr, line_.seed);
  long long frames = line_.frames.value_or(line_.seconds ? -1 : 600);
  double endTime = line_.seconds.value_or(-1);
  for (long long frame = 0; !world.quitRequested(); ++frame) {
    if (frames >= 0 && frame >= frames) break;
    if (endTime >= 0 && world.time().time >= endTime - 1e-9) break;
    world.Frame();
  }
  std::printf("frames: %d\ngame time: %.3f s\n", Time::frameCount(), Time::time());
  return 0;
}

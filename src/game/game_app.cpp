#include "game/game_app.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "game/autoplay_bot.h"
#include "game/demo_scene.h"
#include "game/game_summary.h"
#include "game/game_version.h"
#include "game/content_error.h"
#include "game/scene_builder.h"
#include "economy/clipboard_share_sheet.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/audio/audio_system.h"
#include "platform/render/render_system.h"
#include "platform/services/clipboard.h"
#include "platform/ui/canvas_system.h"


namespace {

/// Without a window the terminal shows warnings and errors only; every
/// line still goes to the log file.
class WarningsToStderr : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override {
    if (level == LogLevel::Info) return;
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
  }
};

}  // namespace

PlatformSystems GameApp::AddHeadlessSystems(World& world) {
  PlatformSystems systems = PlatformSystems::AddTo(world, "null", "null");
  systems.render->RemoveScreenPass(systems.canvases);
  return systems;
}

GameApp::GameApp(CommandLine line) : line_(std::move(line)) {}

GameApp::~GameApp() {
  // The world goes first: its objects may still reach the store and the sheet.
  world_.reset();
  if (shareSheet_ && ShareSheet::Current() == shareSheet_.get()) ShareSheet::SetCurrent(nullptr);
  PlayerPrefs::SetStore(nullptr);
  if (logFile_) Log::RemoveSink(logFile_.get());
  if (warnings_) {
    Log::RemoveSink(warnings_.get());
    Log::SetStderrEnabled(true);
  }
}

std::string GameApp::DefaultScene() { return "main"; }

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
  // A headless bot run is a fresh, reproducible game unless a data
  // directory is asked for: it must not spend the player's saved money, and
  // it leaves nothing on disk.
  if (line_.headless && line_.autoplay && line_.dataDir.empty()) {
    store_ = PreferenceStore::InMemory();
    PlayerPrefs::SetStore(store_.get());
    return;
  }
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
  if (!Start()) return exitCode_;
  while (Frame()) {
  }
  return Finish();
}

namespace {
/// Wall-clock time for a host that paces the frames itself.
class UncappedRealClock : public RealClock {
 public:
  void EndFrame(double, int) override {}
};
}  // namespace

bool GameApp::Start() {
  auto fail = [this](int code) {
    exitCode_ = code;
    return false;
  };
  if (!LoadSettings()) return fail(2);
  bool headless = line_.headless;
  if (headless) {
    warnings_ = std::make_unique<WarningsToStderr>();
    Log::AddSink(warnings_.get());
    Log::SetStderrEnabled(false);
  }
  OpenPreferences();
  Log::Info(std::string("Cannonfall ") + GameVersion() + " starting");

  // A window runs on the wall clock; headless runs on the manual clock, as
  // fast as the machine allows and the same every time for one seed.
  std::unique_ptr<Clock> clock;
  if (headless) clock = std::make_unique<ManualClock>(1.0 / 60.0);
  else if (hostPacesFrames_) clock = std::make_unique<UncappedRealClock>();
  else clock = std::make_unique<RealClock>();
  world_ = std::make_unique<World>(std::move(clock), line_.seed);
  World& world = *world_;
  // Headless frames draw nothing; a screenshot draws only the last one.
  if (headless) Screen::Set(540, 960);
  systems_ = headless ? AddHeadlessSystems(world) : PlatformSystems::AddTo(world, "window", "sdl");
  if (!headless && systems_.render->backend().name() != "window") {
    Log::Error("No window could be opened; run with --headless on a machine without a display");
    return fail(1);
  }
  Application::SetWindowed(!headless);
  // The desktop has no share sheet: sharing copies the link to the clipboard.
  shareSheet_ = std::make_unique<ClipboardShareSheet>(&Clipboard::SetText);
  ShareSheet::SetCurrent(shareSheet_.get());

  RegisterDemoScene();
  try {
    RegisterGameScenes();
  } catch (const ContentError& error) {
    std::fprintf(stderr, "cannonfall: %s\n", error.what());
    return fail(2);
  }
  std::string scene = line_.scene.empty() ? DefaultScene() : line_.scene;
  SceneManager::LoadScene(scene);
  if (SceneManager::activeSceneName() != scene) {
    std::fprintf(stderr, "cannonfall: there is no scene '%s'\n", scene.c_str());
    return fail(2);
  }
  // Beside the scene, not part of it: the observer and, when asked, the bot.
  GameObject* watcher = GameObject::Create("Autoplay");
  summary_ = watcher->AddComponent<GameSummary>();
  if (line_.autoplay) watcher->AddComponent<AutoplayBot>();

  // Without a window something must end the run.
  frames_ = line_.frames.value_or(headless && !line_.seconds ? 600 : -1);
  endTime_ = line_.seconds.value_or(-1);
  started_ = std::chrono::steady_clock::now();
  frame_ = 0;
  drawing_ = !headless;
  return true;
}

bool GameApp::Frame() {
  if (finished_) return false;
  World& world = *world_;
  // The clock adds up 1/60 s steps, so compare within half a step.
  double step = world.time().unscaledDeltaTime > 0 ? world.time().unscaledDeltaTime : 1.0 / 60.0;
  if (world.quitRequested() || (frames_ >= 0 && frame_ >= frames_) ||
      (endTime_ >= 0 && world.time().unscaledTime >= endTime_ - step / 2) ||
      systems_.render->backend().quitRequested()) {
    finished_ = true;
    return false;
  }
  bool last = (frames_ >= 0 && frame_ + 1 >= frames_) ||
              (endTime_ >= 0 && world.time().unscaledTime + step >= endTime_ - step / 2);
  if (last && !drawing_ && !line_.screenshot.empty()) {
    systems_.render->SetBackend(RenderBackend::Create("software"));
    systems_.render->AddScreenPass(systems_.canvases);
    drawing_ = true;
  }
  world.Frame();
  ++frame_;
  return true;
}

int GameApp::Finish() {
  World& world = *world_;
  double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();

  if (!line_.screenshot.empty()) {
    std::error_code ignored;
    std::filesystem::path parent = std::filesystem::path(line_.screenshot).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    if (systems_.render->backend().SavePng(line_.screenshot)) {
      std::printf("screenshot: %s\n", line_.screenshot.c_str());
    } else {
      Log::Error("The screenshot " + line_.screenshot + " could not be saved");
    }
  }
  GameSummary::RunFigures run;
  run.seed = line_.seed;
  run.frames = frame_;
  run.seconds = world.time().unscaledTime;
  run.gameClockSeconds = world.time().time;
  run.wallSeconds = wallSeconds;
  std::fputs(summary_->Format(run).c_str(), stdout);
  std::fflush(stdout);
  world.Shutdown();
  return 0;
}

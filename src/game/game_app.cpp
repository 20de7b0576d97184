#include "game/game_app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "economy/toast.h"
#include "game/autoplay_bot.h"
#include "game/demo_scene.h"
#include "game/game_summary.h"
#include "game/game_version.h"
#include "game/content_error.h"
#include "game/scene_builder.h"
#include "platform/engine/application.h"
#include "platform/engine/frame_stats.h"
#include "platform/engine/game_object.h"
#include "platform/engine/heap_counter.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/audio/audio_system.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/services/clipboard.h"
#include "platform/services/clipboard_share_sheet.h"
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
  PlatformSystems systems = PlatformSystems::AddTo(world, "null", "null", "curl");
  systems.render->RemoveScreenPass(systems.canvases);
  // Nothing looks at the frame's draw list, so none is built.
  systems.render->SetBackend(std::make_unique<NullRenderBackend>(540, 960, false));
  return systems;
}

GameApp::GameApp(CommandLine line) : line_(std::move(line)) {}

GameApp::~GameApp() {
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
  if (!LoadSettings()) return 2;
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
  else clock = std::make_unique<RealClock>();
  World world(std::move(clock), line_.seed);
  // Headless frames draw nothing; a screenshot draws only the last one.
  if (headless) Screen::Set(540, 960);
  PlatformSystems systems = headless ? AddHeadlessSystems(world) : PlatformSystems::AddTo(world, "window", "sdl", "curl");
  if (!headless && systems.render->backend().name() != "window") {
    Log::Error("No window could be opened; run with --headless on a machine without a display");
    return 1;
  }
  Application::SetWindowed(!headless);
  // The desktop has no share sheet: sharing copies the link to the clipboard.
  shareSheet_ = std::make_unique<ClipboardShareSheet>(&Clipboard::SetText, [](const std::string& message, float seconds) {
    if (Toast::instance) Toast::instance->ShowMessage(message, seconds);
  });
  ShareSheet::SetCurrent(shareSheet_.get());

  RegisterDemoScene();
  try {
    RegisterGameScenes();
  } catch (const ContentError& error) {
    std::fprintf(stderr, "cannonfall: %s\n", error.what());
    return 2;
  }
  std::string scene = line_.scene.empty() ? DefaultScene() : line_.scene;
  SceneManager::LoadScene(scene);
  if (SceneManager::activeSceneName() != scene) {
    std::fprintf(stderr, "cannonfall: there is no scene '%s'\n", scene.c_str());
    return 2;
  }
  // Beside the scene, not part of it: the observer and, when asked, the bot.
  GameObject* watcher = GameObject::Create("Autoplay");
  GameSummary* summary = watcher->AddComponent<GameSummary>();
  if (line_.autoplay) watcher->AddComponent<AutoplayBot>();

  // Without a window something must end the run.
  long long frames = line_.frames.value_or(headless && !line_.seconds ? 600 : -1);
  double endTime = line_.seconds.value_or(-1);
  auto started = std::chrono::steady_clock::now();
  long long frame = 0;
  bool drawing = !headless;
  FrameStats frameStats;
  // Room for every headless frame, so keeping the figures allocates nothing.
  if (line_.frameStats) frameStats.Reserve(static_cast<size_t>(std::max<double>(frames, endTime * 60 + 1)));
  for (; !world.quitRequested(); ++frame) {
    if (frames >= 0 && frame >= frames) break;
    // The clock adds up 1/60 s steps, so compare within half a step.
    double step = world.time().unscaledDeltaTime > 0 ? world.time().unscaledDeltaTime : 1.0 / 60.0;
    if (endTime >= 0 && world.time().unscaledTime >= endTime - step / 2) break;
    if (systems.render->backend().quitRequested()) break;
    bool last = (frames >= 0 && frame + 1 >= frames) ||
                (endTime >= 0 && world.time().unscaledTime + step >= endTime - step / 2);
    if (last && !drawing && !line_.screenshot.empty()) {
      systems.render->SetBackend(RenderBackend::Create("software"));
      systems.render->AddScreenPass(systems.canvases);
      drawing = true;
    }
    if (!line_.frameStats) {
      world.Frame();
      continue;
    }
    // Only play counts: the frames after the first wave is in.
    const bool counted = summary->counts().waves > 0;
    const long long allocationsBefore = HeapCounter::Allocations();
    const auto frameStart = std::chrono::steady_clock::now();
    world.Frame();
    const auto frameEnd = std::chrono::steady_clock::now();
    if (counted)
      frameStats.Record(std::chrono::duration<double, std::micro>(frameEnd - frameStart).count(),
                        HeapCounter::Allocations() - allocationsBefore);
  }
  double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  if (!line_.screenshot.empty()) {
    std::error_code ignored;
    std::filesystem::path parent = std::filesystem::path(line_.screenshot).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    if (systems.render->backend().SavePng(line_.screenshot)) {
      std::printf("screenshot: %s\n", line_.screenshot.c_str());
    } else {
      Log::Error("The screenshot " + line_.screenshot + " could not be saved");
    }
  }
  GameSummary::RunFigures run;
  run.seed = line_.seed;
  run.frames = frame;
  run.seconds = world.time().unscaledTime;
  run.gameClockSeconds = world.time().time;
  run.wallSeconds = wallSeconds;
  std::fputs(summary->Format(run).c_str(), stdout);
  if (line_.frameStats) std::fputs(frameStats.Format(HeapCounter::IsCounting()).c_str(), stdout);
  std::fflush(stdout);
  world.Shutdown();
  return 0;
}

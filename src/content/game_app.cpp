#include "content/game_app.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "economy/toast.h"
#include "content/autoplay_bot.h"
#include "content/novice_bot.h"
#include "content/demo_scene.h"
#include "content/game_summary.h"
#include "content/content_error.h"
#include "content/scene_builder.h"
#include "content/service_systems.h"
#include "platform/engine/application.h"
#include "platform/engine/data_directory_lock.h"
#include "platform/engine/quit_signals.h"
#include "platform/engine/frame_stats.h"
#include "platform/engine/game_object.h"
#include "platform/engine/heap_counter.h"
#include "platform/engine/log.h"
#include "platform/engine/owner_only_file.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/settings.h"
#include "platform/render/portrait_fit.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/audio/audio_system.h"
#include "platform/render/render_system.h"
#include "platform/services/simulated_ads/simulated_ad_network.h"
#include "platform/platform_services.h"
#include "platform/services/share_sheet.h"
#include "platform/services/startup_alert.h"
#include "platform/ui/canvas_system.h"
#include "services/vpn_checker_controller.h"


namespace {

/// The game's version, written to the log at start-up.
constexpr const char* kGameVersion = "0.1.0";

/// Wall-clock time for a host that paces the frames itself.
class UncappedRealClock : public RealClock {
 public:
  void EndFrame(double, int) override {}
};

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

PlatformSystems GameApp::AddHeadlessSystems(World& world, const std::string& dataDir) {
  PlatformSystems::Options platform;
  platform.display = PlatformSystems::Display::Headless;
  platform.network = true;
  PlatformSystems systems = PlatformSystems::AddTo(world, platform);
  ServiceSystems::Options services;
  services.dataDir = dataDir;
  ServiceSystems::AddTo(world, services);
  return systems;
}

GameApp::GameApp(CommandLine line) : line_(std::move(line)) {}

GameApp::~GameApp() {
  QuitSignals::Restore();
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
  if (std::string problem = ServiceSystems::CheckSettings(Settings::Current()); !problem.empty()) {
    std::fprintf(stderr, "cannonfall: %s\n", problem.c_str());
    return false;
  }
  return true;
}

namespace {

/// Creates `dir` (and what is missing above it) readable by its owner only;
/// empty when it can be used, else why not. A directory that can be read
/// but not written is usable: the game plays from its save with saving off.
std::string PrepareDataDirectory(const std::string& dir) {
  std::error_code ec;
  if (!std::filesystem::exists(dir, ec)) {
    std::string error;
    if (!OwnerOnlyFile::MakeDirectories(dir, error)) return error;
  }
  if (!std::filesystem::is_directory(dir, ec)) return "it is not a directory";
  if (access(dir.c_str(), R_OK | X_OK) != 0) return std::strerror(errno);
  return "";
}

/// Empty when a PNG can be written at `path`, else why not; creates the
/// missing directories above it. Asked before the run, not after it.
std::string PrepareScreenshot(const std::string& path) {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) parent = ".";
  std::filesystem::create_directories(parent, ec);
  if (!std::filesystem::is_directory(parent, ec)) return "there is no directory " + parent.string();
  if (std::filesystem::is_directory(path, ec)) return "it is a directory";
  const bool existed = std::filesystem::exists(path, ec);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  if (!existed) std::filesystem::remove(path, ec);
  return "";
}

}  // namespace

bool GameApp::OpenPreferences() {
  // A headless bot run is a fresh, reproducible game unless a data
  // directory is asked for: it must not spend the player's saved money, and
  // it leaves nothing on disk.
  if (line_.headless && line_.autoplay && line_.dataDir.empty()) {
    store_ = PreferenceStore::InMemory();
    PlayerPrefs::SetStore(store_.get());
    // No data directory at all, so the services keep their files nowhere
    // (not in the working directory).
    Application::SetPersistentDataPath("");
    return true;
  }
  std::string dir = line_.dataDir.empty() ? PreferenceStore::DefaultDataDirectory() : line_.dataDir;
  if (std::string problem = PrepareDataDirectory(dir); !problem.empty()) {
    std::fprintf(stderr, "cannonfall: the data directory %s cannot be used: %s\n", dir.c_str(), problem.c_str());
    return false;
  }
  std::string error;
  lock_ = DataDirectoryLock::Acquire(dir, error);
  if (!lock_) {
    std::fprintf(stderr, "cannonfall: %s\n", error.c_str());
    // A player who started the game from a menu sees no terminal.
    if (!line_.headless) StartupAlert::Show("Cannonfall", "Cannonfall cannot start: " + error + ".");
    return false;
  }
  Application::SetPersistentDataPath(dir);
  logFile_ = std::make_unique<FileLogSink>(dir + "/cannonfall.log");
  if (logFile_->IsOpen()) Log::AddSink(logFile_.get());
  store_ = PreferenceStore::Open(PreferenceStore::PathIn(dir));
  PlayerPrefs::SetStore(store_.get());
  return true;
}

bool GameApp::StopRule::Done(long long frame, double time, double step) const {
  // The clock adds up 1/60 s steps, so time is compared within half a step.
  return (frames >= 0 && frame >= frames) || (seconds >= 0 && time >= seconds - step / 2);
}

int GameApp::Run() {
  if (std::optional<int> failure = Start()) return *failure;
  while (Frame()) {
  }
  return Finish();
}

std::optional<int> GameApp::Start() {
  if (std::optional<int> failure = SetUp()) {
    world_.reset();
    return failure;
  }
  // Without a window something must end the run: 600 frames unless told otherwise.
  stop_.frames = line_.frames.value_or(line_.headless && !line_.seconds ? 600 : -1);
  stop_.seconds = line_.seconds.value_or(-1);
  // Room for every headless frame, so keeping the figures allocates nothing.
  if (line_.frameStats)
    frameStats_.Reserve(
        static_cast<size_t>(std::max<double>(static_cast<double>(stop_.frames), stop_.seconds * 60 + 1)));
  started_ = std::chrono::steady_clock::now();
  frame_ = 0;
  drawing_ = !line_.headless;
  return std::nullopt;
}

bool GameApp::Frame() {
  if (finished_) return false;
  if (RunFrame()) return true;
  finished_ = true;
  return false;
}

int GameApp::Finish() {
  const LoopFigures loop{frame_, std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count()};
  const bool screenshotSaved = SaveScreenshot();
  const bool timelineWritten = timeline_.Finish(frame_, world_->time().unscaledTime, world_->time().time,
                                                summary_->counts());
  if (!timelineWritten) Log::Error("The timeline " + line_.timeline + " could not be written");
  PrintSummary(loop);
  // The quit hooks save what the run earned.
  world_->Shutdown();
  world_.reset();
  return screenshotSaved && timelineWritten ? 0 : 1;
}

std::optional<int> GameApp::SetUp() {
  if (!LoadSettings()) return 2;
  const bool headless = line_.headless;
  if (headless) {
    warnings_ = std::make_unique<WarningsToStderr>();
    Log::AddSink(warnings_.get());
    Log::SetStderrEnabled(false);
  }
  if (!line_.screenshot.empty()) {
    if (std::string problem = PrepareScreenshot(line_.screenshot); !problem.empty()) {
      std::fprintf(stderr, "cannonfall: the screenshot %s cannot be written: %s\n", line_.screenshot.c_str(),
                   problem.c_str());
      return 1;
    }
  }
  if (!line_.timeline.empty()) {
    if (std::string problem = timeline_.Open(line_.timeline); !problem.empty()) {
      std::fprintf(stderr, "cannonfall: the timeline %s cannot be written: %s\n", line_.timeline.c_str(),
                   problem.c_str());
      return 1;
    }
  }
  if (!OpenPreferences()) return 1;
  // Before any backend exists: a rasteriser takes its threads when made.
  PlatformSystems::SetRenderThreads(line_.renderThreads);
  Log::Info(std::string("Cannonfall ") + kGameVersion + " starting");

  // A window runs on the wall clock; headless runs on the manual clock, as
  // fast as the machine allows and the same every time for one seed.
  std::unique_ptr<Clock> clock;
  RealClock* windowClock = nullptr;
  if (headless) clock = std::make_unique<ManualClock>(1.0 / 60.0);
  else if (hostPacesFrames_) clock = std::make_unique<UncappedRealClock>();
  else {
    auto real = std::make_unique<RealClock>();
    windowClock = real.get();
    clock = std::move(real);
  }
  world_ = std::make_unique<World>(std::move(clock), line_.seed);
  // Headless frames draw nothing; a screenshot draws only the last one.
  if (headless) {
    const PortraitFit fit = PortraitFit::Of(line_.width, line_.height);
    Screen::Set(fit.width, fit.height);
  }
  if (headless) {
    systems_ = AddHeadlessSystems(*world_, Application::persistentDataPath());
  } else {
    PlatformSystems::Options platform;
    platform.display = PlatformSystems::Display::Window;
    platform.width = line_.width;
    platform.height = line_.height;
    platform.network = true;
    systems_ = PlatformSystems::AddTo(*world_, platform);
    ServiceSystems::Options services;
    services.dataDir = Application::persistentDataPath();
    services.headless = false;
    ServiceSystems::AddTo(*world_, services);
  }
  if (!headless && !systems_.HasWindow()) {
    Log::Error("No window could be opened; run with --headless on a machine without a display");
    return 1;
  }
  // The window shows frames at the display's refresh: vsync where the
  // driver has it, else a 60 Hz cap (the game itself asks for 300).
  if (windowClock && !systems_.render->backend().presentsAtRefresh()) windowClock->SetMaxFrameRate(60);
  Application::SetWindowed(!headless);
  // Nobody closes an ad in a headless run: it closes itself after its countdown.
  systems_.ads->closesBySelf = headless;
  // The desktop has no share sheet: sharing copies the link to the clipboard.
  shareSheet_ = PlatformServices::MakeShareSheet([](const std::string& message, float seconds) {
    if (Toast::instance) Toast::instance->ShowMessage(message, seconds);
  });
  ShareSheet::SetCurrent(shareSheet_.get());

  RegisterDemoScene();
  if (!line_.contentDir.empty() && !std::filesystem::is_directory(line_.contentDir)) {
    std::fprintf(stderr, "cannonfall: the content folder %s is not a folder\n", line_.contentDir.c_str());
    return 2;
  }
  try {
    if (line_.contentDir.empty()) RegisterGameScenes();
    else RegisterGameScenes(line_.contentDir);
  } catch (const ContentError& error) {
    if (line_.contentDir.empty()) std::fprintf(stderr, "cannonfall: %s\n", error.what());
    else std::fprintf(stderr, "cannonfall: the content folder %s: %s\n", line_.contentDir.c_str(), error.what());
    return 2;
  }
  const std::string scene = line_.scene.empty() ? DefaultScene() : line_.scene;
  SceneManager::LoadScene(scene);
  if (SceneManager::activeSceneName() != scene) {
    std::fprintf(stderr, "cannonfall: there is no scene '%s'\n", scene.c_str());
    return 2;
  }
  // Beside the scene, not part of it: the observer and, when asked, the bot.
  GameObject* watcher = GameObject::Create("Autoplay");
  summary_ = watcher->AddComponent<GameSummary>();
  if (line_.autoplay && line_.bot == "novice") watcher->AddComponent<NoviceBot>()->Seed(line_.seed);
  else if (line_.autoplay) watcher->AddComponent<AutoplayBot>();
  // SIGTERM, SIGINT and SIGHUP end the run through the loop, so the quit
  // hooks save the game. Installed after the platform systems, whose
  // libraries may set handlers of their own.
  QuitSignals::Install();
  return std::nullopt;
}

bool GameApp::RunFrame() {
  World& world = *world_;
  if (world.quitRequested() || systems_.render->backend().quitRequested()) return false;
  const double time = world.time().unscaledTime;
  const double step = world.time().unscaledDeltaTime > 0 ? world.time().unscaledDeltaTime : 1.0 / 60.0;
  if (stop_.Done(frame_, time, step)) return false;
  if (int signal = QuitSignals::Received()) {
    Log::Info(std::string("Quitting on ") + QuitSignals::Name(signal));
    return false;
  }
  const bool last = stop_.Done(frame_ + 1, time + step, step);
  if (last && !drawing_ && !line_.screenshot.empty()) {
    systems_.DrawOffscreen(line_.width, line_.height);
    drawing_ = true;
  }
  ++frame_;
  if (!line_.frameStats) {
    world.Frame();
    AfterFrame();
    return true;
  }
  // Only play counts: the frames after the first wave is in.
  const bool counted = summary_->counts().waves > 0;
  const long long allocationsBefore = HeapCounter::Allocations();
  const auto frameStart = std::chrono::steady_clock::now();
  world.Frame();
  const auto frameEnd = std::chrono::steady_clock::now();
  if (counted)
    frameStats_.Record(std::chrono::duration<double, std::micro>(frameEnd - frameStart).count(),
                       HeapCounter::Allocations() - allocationsBefore);
  AfterFrame();
  return true;
}

void GameApp::AfterFrame() {
  if (!timeline_.isOpen()) return;
  const TimeState& time = world_->time();
  timeline_.AfterFrame(frame_, time.unscaledTime, time.unscaledDeltaTime, time.time, summary_->counts());
}

bool GameApp::SaveScreenshot() {
  if (line_.screenshot.empty()) return true;
  if (systems_.render->backend().SavePng(line_.screenshot)) {
    std::printf("screenshot: %s\n", line_.screenshot.c_str());
    return true;
  }
  Log::Error("The screenshot " + line_.screenshot + " could not be saved");
  return false;
}

void GameApp::PrintSummary(const LoopFigures& loop) {
  GameSummary::RunFigures run;
  run.seed = line_.seed;
  run.frames = loop.frames;
  run.seconds = world_->time().unscaledTime;
  run.gameClockSeconds = world_->time().time;
  run.wallSeconds = loop.wallSeconds;
  std::fputs(summary_->Format(run).c_str(), stdout);
  if (line_.frameStats) std::fputs(frameStats_.Format(HeapCounter::IsCounting()).c_str(), stdout);
  if (line_.headless && Settings::Current().GetBool("vpnGateHeadless", false)) {
    const std::vector<VpnCheckerController*> gates = FindObjectsOfTypeAll<VpnCheckerController>();
    const bool passed = !gates.empty() && gates.front()->isTestPassed();
    std::fputs(passed ? "vpn gate: passed\n" : "vpn gate: blocked\n", stdout);
  }
  std::fflush(stdout);
}

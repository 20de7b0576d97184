#pragma once
// GameApp: start-up and the main loop of the executable. Loads the settings
// and the preference store, makes the World with its platform systems (a
// window, or headless on the manual clock), builds the scene, puts the
// summary (and with --autoplay the bot) beside it and runs frames until the
// window closes, the game quits or the requested frames or seconds are
// done; then saves the screenshot and prints the summary.
//
// A headless autoplay run without --data-dir plays a fresh game with its
// preferences in memory: the same seed gives the same run every time, and
// the player's own saved game is left alone; nothing is written to disk
// but the screenshot. Headless, only warnings and errors reach the terminal.
//
// The run ends the same clean way however it ends (window closed, frames or
// seconds done, SIGTERM, SIGINT or SIGHUP): the quit hooks save the game.
// Exit status 0; 1 when the screenshot or the timeline cannot be written, the data
// directory cannot be used or another game holds it; 2 for bad settings,
// content or scene.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "content/command_line.h"
#include "content/run_timeline.h"
#include "platform/platform_systems.h"
#include "platform/engine/frame_stats.h"

class DataDirectoryLock;
class PreferenceStore;
class ShareSheet;
class FileLogSink;
class GameSummary;
class LogSink;
class World;

class GameApp {
 public:
  explicit GameApp(CommandLine line);
  ~GameApp();
  /// Runs the game; returns the process exit code.
  int Run();

  /// The run in steps, for a host that owns the frame loop (the browser
  /// runs Frame from its animation frames): Start sets up, or gives the
  /// exit code when the run cannot start; Frame runs one frame and is false
  /// once the run is over; Finish saves the screenshot, prints the summary,
  /// shuts the world down and gives the exit code.
  std::optional<int> Start();
  bool Frame();
  int Finish();
  /// True for a run without a window (the manual clock).
  bool headless() const { return line_.headless; }
  /// The host waits for the display between frames (a browser's animation
  /// frames), so the clock must not sleep to cap the frame rate. Before Start.
  void SetHostPacesFrames(bool paced) { hostPacesFrames_ = paced; }

  /// The scene played when --scene is not given.
  static std::string DefaultScene();
  /// The platform systems of a headless run, added to `world`: the null
  /// renderer without the interface pass and without a draw list (nothing
  /// is drawn, the pointer's raycasts still lay the interface out) and a silent sound output that
  /// keeps no record of what it was asked to play. Tests and benchmarks use
  /// it to run the game as the headless app does.
  /// The outside services come with them (ServiceSystems), keeping what
  /// they store in `dataDir` (none: nothing is stored).
  static PlatformSystems AddHeadlessSystems(World& world, const std::string& dataDir = {});

 private:
  /// When a run ends: after `frames` frames or once `seconds` of play are
  /// done (each unset when negative). The run draws its last frame only.
  struct StopRule {
    long long frames = -1;
    double seconds = -1;
    /// True when frame number `frame`, starting at `time` seconds with
    /// frames `step` long, is no longer played.
    bool Done(long long frame, double time, double step) const;
  };
  /// What the loop leaves for the summary.
  struct LoopFigures {
    long long frames = 0;
    double wallSeconds = 0;
  };

  bool LoadSettings();
  /// Locks the data directory and opens the log and the store in it; false
  /// (after saying why) when the directory cannot be used or another game
  /// holds it.
  bool OpenPreferences();
  /// Settings, preferences, the world and its systems, the scene, the
  /// summary and the bot; an exit code when the run cannot start.
  std::optional<int> SetUp();
  /// Runs one frame unless the window closed, the game quit, a quit signal
  /// came or the stop rule says the run is over; false then.
  bool RunFrame();
  /// What is kept after each frame: the timeline's row at each minute.
  void AfterFrame();
  /// Saves the last frame when --screenshot asks for it; false when it fails.
  bool SaveScreenshot();
  void PrintSummary(const LoopFigures& loop);

  CommandLine line_;
  std::unique_ptr<DataDirectoryLock> lock_;
  std::unique_ptr<PreferenceStore> store_;
  std::unique_ptr<FileLogSink> logFile_;
  std::unique_ptr<LogSink> warnings_;
  std::unique_ptr<ShareSheet> shareSheet_;
  std::unique_ptr<World> world_;
  PlatformSystems systems_;
  GameSummary* summary_ = nullptr;
  /// The minute-by-minute counts, kept with --timeline.
  RunTimeline timeline_;
  /// Frame times and allocations, kept with --frame-stats.
  FrameStats frameStats_;
  bool hostPacesFrames_ = false;
  // Where the loop stands.
  StopRule stop_;
  long long frame_ = 0;
  bool drawing_ = false;
  bool finished_ = false;
  std::chrono::steady_clock::time_point started_;
};

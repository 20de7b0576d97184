#pragma once
// GameApp: start-up and the main loop of the executable. Loads the settings
// and the preference store, makes the World with its platform systems (a
// window, or headless on the manual clock), builds the scene, puts the
// summary (and with --autoplay the bot) beside it and runs frames until the
// window closes, the game quits or the requested frames or seconds are
// done; then saves the screenshot and prints the summary.
//
// The run comes in three steps, Start, Frame (once per frame) and Finish,
// for hosts that own the loop: the browser calls Frame from its animation
// frames, and paces them itself (SetHostPacesFrames).
//
// A headless autoplay run without --data-dir plays a fresh game with its
// preferences in memory: the same seed gives the same run every time, and
// the player's own saved game is left alone; nothing is written to disk
// but the screenshot. Headless, only warnings and errors reach the terminal.

#include <chrono>
#include <memory>
#include <string>

#include "game/command_line.h"
#include "game/platform_systems.h"

class PreferenceStore;
class ShareSheet;
class FileLogSink;
class LogSink;
class World;
class GameSummary;

class GameApp {
 public:
  explicit GameApp(CommandLine line);
  ~GameApp();
  /// Runs the game to its end; returns the process exit code.
  int Run();

  /// Sets everything up and loads the scene; false when the run cannot
  /// start, with exitCode() saying why.
  bool Start();
  /// Runs one frame; false once the run is over (nothing is run then).
  bool Frame();
  /// Saves the screenshot, prints the summary, shuts the world down;
  /// returns the process exit code.
  int Finish();
  /// The exit code of a run that could not start.
  int exitCode() const { return exitCode_; }
  /// True for a run without a window (the manual clock).
  bool headless() const { return line_.headless; }
  /// The host waits for the display between frames (a browser's animation
  /// frames), so the clock must not sleep to cap the frame rate. Before Start.
  void SetHostPacesFrames(bool paced) { hostPacesFrames_ = paced; }

  /// The scene played when --scene is not given.
  static std::string DefaultScene();
  /// The platform systems of a headless run, added to `world`: the null
  /// renderer without the interface pass (nothing is drawn, the pointer's
  /// raycasts still lay the interface out) and a silent sound output that
  /// keeps no record of what it was asked to play. Tests and benchmarks use
  /// it to run the game as the headless app does.
  static PlatformSystems AddHeadlessSystems(World& world);

 private:
  bool LoadSettings();
  void OpenPreferences();

  CommandLine line_;
  std::unique_ptr<PreferenceStore> store_;
  std::unique_ptr<FileLogSink> logFile_;
  std::unique_ptr<LogSink> warnings_;
  std::unique_ptr<ShareSheet> shareSheet_;
  std::unique_ptr<World> world_;
  PlatformSystems systems_;
  GameSummary* summary_ = nullptr;
  int exitCode_ = 0;
  bool hostPacesFrames_ = false;
  // The end of the run and where it stands.
  long long frames_ = -1;
  double endTime_ = -1;
  long long frame_ = 0;
  bool drawing_ = false;
  bool finished_ = false;
  std::chrono::steady_clock::time_point started_;
};

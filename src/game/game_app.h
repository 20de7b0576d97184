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

#include <memory>
#include <string>

#include "game/command_line.h"
#include "game/platform_systems.h"

class PreferenceStore;
class ShareSheet;
class FileLogSink;
class LogSink;
class World;

class GameApp {
 public:
  explicit GameApp(CommandLine line);
  ~GameApp();
  /// Runs the game; returns the process exit code.
  int Run();

  /// The scene played when --scene is not given.
  static std::string DefaultScene();
  /// The platform systems of a headless run, added to `world`: the null
  /// renderer without the interface pass and without a draw list (nothing
  /// is drawn, the pointer's raycasts still lay the interface out) and a silent sound output that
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
};

#pragma once
// GameApp: start-up and the main loop of the executable. Loads the settings
// and the preference store, makes the World with its platform systems (a
// window, or headless on the manual clock), builds the scene and runs frames
// until the window closes, the game quits or the requested frames or
// seconds are done; then prints the summary.

#include <memory>
#include <string>

#include "game/command_line.h"

class PreferenceStore;
class FileLogSink;

class GameApp {
 public:
  explicit GameApp(CommandLine line);
  ~GameApp();
  /// Runs the game; returns the process exit code.
  int Run();

 private:
  bool LoadSettings();
  void OpenPreferences();

  CommandLine line_;
  std::unique_ptr<PreferenceStore> store_;
  std::unique_ptr<FileLogSink> logFile_;
};

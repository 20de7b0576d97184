#pragma once
// Application: facts about the running program and its life cycle.
//
// The identifier and data path are set once at start-up by the executable
// (from the settings and --data-dir); tests may set them too.

#include <string>

class Application {
 public:
  /// The package identifier, e.g. "com.cannonfall.game".
  static const std::string& identifier();
  static void SetIdentifier(std::string identifier);
  /// Directory for files the game keeps between runs.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  /// Asks the main loop to end after this frame; OnApplicationQuit follows.
  static void Quit();
  /// True from the start of shutdown on.
  static bool isQuitting();
  /// Whether the game is drawn in a desktop window (false headless).
  static bool isWindowed();
  static void SetWindowed(bool windowed);
};

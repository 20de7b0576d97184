#pragma once
// StartupAlert: a plain message box for what stops the game before its
// window opens (another copy already running). Without a display it shows
// nothing; callers print the message to the terminal as well.

#include <string>

class StartupAlert {
 public:
  /// Shows `message` under `title` and waits for the player to close it.
  /// False when no box could be shown.
  static bool Show(const std::string& title, const std::string& message);
};

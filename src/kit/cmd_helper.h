#pragma once
// CMDHelper: runs an external program to its end. The program is started
// directly, never through a shell (see ProcessRunner), in the game's
// persistent data directory; its standard output is read and discarded.
// Blocks the calling thread until the program has exited.

#include <functional>
#include <stdexcept>
#include <string>

namespace WexaKit {

class CMDHelper {
 public:
  CMDHelper() = delete;

  /// Logs exePath + " " + param, runs `exePath` with the arguments in
  /// `param` (split at blanks, quotes group), waits for it, then logs
  /// "Callback1" and calls `callback` when one is given. `isSilent` also
  /// discards the program's error output (a desktop program has no window of
  /// ours to hide). Throws std::runtime_error when the program cannot start;
  /// the callback is not called then.
  static void RunCommand(const std::string& exePath, const std::string& param,
                         const std::function<void()>& callback, bool isSilent);
};

}  // namespace WexaKit

#pragma once
// ProcessRunner: starts a program directly, without a shell, and waits for
// it to end. Nothing in the argument text is interpreted by a shell: no
// variables, globs, pipes or redirections, so a value placed in it cannot
// start a second program. The child's standard output (and, when silent, its
// standard error) is read and thrown away while it runs, so a program that
// writes much never blocks on a full pipe. Blocks the calling thread.

#include <string>
#include <string_view>
#include <vector>

struct ProcessOptions {
  std::string program;  ///< path of the executable (searched on PATH when it has no '/')
  std::vector<std::string> arguments;
  std::string workingDirectory;  ///< empty: the caller's
  bool silent = false;           ///< also discard standard error
};

struct ProcessResult {
  bool started = false;
  int exitCode = -1;  ///< the exit status, or 128 + signal when killed
  std::string error;  ///< why it did not start
};

class ProcessRunner {
 public:
  /// Runs the program to its end.
  static ProcessResult Run(const ProcessOptions& options);
  /// Splits an argument text at blanks; single or double quotes keep blanks
  /// inside one argument and a backslash takes the next character as it is.
  /// Nothing else is special.
  static std::vector<std::string> SplitArguments(std::string_view text);
};

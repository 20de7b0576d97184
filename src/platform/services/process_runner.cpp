/*
 * Splits argument texts and runs a child process to its end. Run wires the child's output to a
 * pipe, spawns it, reads the pipe until it closes and only then collects the exit status. Waiting
 * first could hang, because a child blocked on a full pipe never exits.
 */
#include "platform/services/process_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

std::vector<std::string> ProcessRunner::SplitArguments(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  bool inArgument = false;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Inside single quotes a backslash stays an ordinary character, and so does one at the very
    // end of the text.
    if (c == '\\' && i + 1 < text.size() && quote != '\'') {
      current.push_back(text[++i]);
      inArgument = true;
    } else if (quote != 0) {
      if (c == quote)
        quote = 0;
      else
        current.push_back(c);
    } else if (c == '"' || c == '\'') {
      quote = c;
      // Set at the opening quote so that "" still yields an empty argument: a "b c" '' gives
      // three.
      inArgument = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inArgument) out.push_back(std::move(current));
      current.clear();
      inArgument = false;
    } else {
      current.push_back(c);
      inArgument = true;
    }
  }
  if (inArgument) out.push_back(std::move(current));
  return out;
}

ProcessResult ProcessRunner::Run(const ProcessOptions& options) {
  ProcessResult result;
  int pipeEnds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child; only the duplicates made
  // below survive.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    result.error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  if (options.silent) posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!options.workingDirectory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(options.program.c_str()));
  for (const std::string& argument : options.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t child = 0;
  // The spawn call returns its error number directly, so errno is not consulted.
  int failure = posix_spawnp(&child, options.program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or the read loop below would never see end of file.
  close(pipeEnds[1]);
  if (failure != 0) {
    close(pipeEnds[0]);
    result.error = "cannot start \"" + options.program + "\": " + std::strerror(failure);
    return result;
  }
  result.started = true;
  // Drain until the child (and anything it left running) closes the pipe.
  char buffer[4096];
  while (true) {
    ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got > 0) continue;
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by signal 9 gives 137.
  if (WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.exitCode = 128 + WTERMSIG(status);
  return result;
}

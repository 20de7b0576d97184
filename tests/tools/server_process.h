#pragma once
// Child processes for tests that need real programs: the statistics server
// (ServerProcess) and any other (ChildProcess).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// The server keeps its files in a folder of the test's own.
#include "support/temporary_folder.h"

extern char** environ;

/// A child program whose standard output and error come through one pipe;
/// stopped with SIGTERM when the object goes.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    std::vector<std::string> copies = args;
    std::string name = program;
    std::vector<char*> argv{name.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    int failed = posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (failed != 0) {
      close(ends[0]);
      throw std::runtime_error("cannot start " + program);
    }
    out_ = ends[0];
  }
  ~ChildProcess() {
    Stop();
    if (out_ >= 0) close(out_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  /// The next line of output, without its line end; empty at the end.
  std::string ReadLine() {
    std::string line;
    char c = 0;
    while (read(out_, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }
  /// Everything up to the end of the output.
  std::string ReadAll() {
    std::string all;
    char buffer[512];
    for (ssize_t got; (got = read(out_, buffer, sizeof buffer)) > 0;) all.append(buffer, got);
    return all;
  }
  /// Stops reading: the child's later output goes nowhere.
  void CloseOutput() {
    if (out_ >= 0) close(out_);
    out_ = -1;
  }
  /// Waits for the child to end by itself; answers its exit code.
  int Wait() {
    if (pid_ <= 0) return exitCode_;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode_;
  }
  /// Asks the child to stop and waits for it.
  int Stop() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    return Wait();
  }
  /// Asks the child to stop; answers its exit code, or -1 when it had not
  /// ended after `limit` (it is then killed), so a hang fails a test instead
  /// of stalling it.
  int StopWithin(std::chrono::seconds limit) {
    if (pid_ <= 0) return exitCode_;
    kill(pid_, SIGTERM);
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return exitCode_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    Wait();
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int exitCode_ = -1;
};

/// The real cannonfall-server, started as a developer starts it, on a free
/// loopback port read from its first line.
class ServerProcess {
 public:
  struct Ended {
    int exitCode = -1;
    std::string output;  ///< standard output and error together
  };

  /// Starts the server with `--port 0` and `args`; throws when it does not
  /// print its port.
  explicit ServerProcess(const std::vector<std::string>& args) : child_(CANNONFALL_SERVER_PROGRAM, WithPort(args)) {
    std::string line = child_.ReadLine();
    child_.CloseOutput();  // the server ignores a closed pipe
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) throw std::runtime_error("the server did not start: " + line);
    port_ = std::stoi(line.substr(prefix.size()));
  }

  int port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  /// Stops the server and waits for it; answers its exit code.
  int Stop() { return child_.Stop(); }
  /// The same, or -1 when it had not ended after `limit`.
  int StopWithin(std::chrono::seconds limit) { return child_.StopWithin(limit); }

  /// Runs the server with exactly `args` until it ends by itself.
  static Ended RunToEnd(const std::vector<std::string>& args) {
    ChildProcess child(CANNONFALL_SERVER_PROGRAM, args);
    Ended ended;
    ended.output = child.ReadAll();
    ended.exitCode = child.Wait();
    return ended;
  }

  /// A loopback port nothing listens on (a server's, after it stopped).
  static int ClosedPort(const std::string& dbPath) {
    ServerProcess server({"--db", dbPath});
    server.Stop();
    return server.port();
  }

 private:
  static std::vector<std::string> WithPort(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }

  ChildProcess child_;
  int port_ = 0;
};

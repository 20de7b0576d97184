#pragma once
// ServerProcess: runs the real cannonfall-server as a child process, the way
// a developer starts it, on a free loopback port read from its first line.
// Stopped with SIGTERM when the object goes.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

class ServerProcess {
 public:
  struct Ended {
    int exitCode = -1;
    std::string output;  ///< standard output and error together
  };

  /// Starts the server with `--port 0` and `args`; throws when it does not
  /// print its port.
  explicit ServerProcess(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    int out = Spawn(all, pid_);
    std::string line;
    char c = 0;
    while (read(out, &c, 1) == 1 && c != '\n') line.push_back(c);
    close(out);  // the server's later lines go to a closed pipe, which it ignores
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) throw std::runtime_error("the server did not start: " + line);
    port_ = std::stoi(line.substr(prefix.size()));
  }
  ~ServerProcess() { Stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  /// Stops the server and waits for it; answers its exit code.
  int Stop() {
    if (pid_ <= 0) return exitCode_;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode_;
  }

  /// Runs the server with exactly `args` until it ends by itself.
  static Ended RunToEnd(const std::vector<std::string>& args) {
    pid_t pid = -1;
    int out = Spawn(args, pid);
    Ended ended;
    char buffer[512];
    for (ssize_t got; (got = read(out, buffer, sizeof buffer)) > 0;) ended.output.append(buffer, got);
    close(out);
    int status = 0;
    waitpid(pid, &status, 0);
    ended.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ended;
  }

  /// A loopback port nothing listens on (a server's, after it stopped).
  static int ClosedPort(const std::string& dbPath) {
    ServerProcess server({"--db", dbPath});
    int port = server.port();
    server.Stop();
    return port;
  }

 private:
  static int Spawn(const std::vector<std::string>& args, pid_t& pid) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    std::string program = CANNONFALL_SERVER_PROGRAM;
    std::vector<char*> argv{program.data()};
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (failed != 0) throw std::runtime_error("cannot start " + program);
    return ends[0];
  }

  pid_t pid_ = -1;
  int port_ = 0;
  int exitCode_ = -1;
};

/// A fresh folder under the system's temporary directory, removed at the end.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cannonfall-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

#pragma once
// PostgresCluster: Debian's PostgreSQL, started for a test as an operator
// starts it: a cluster made by initdb in a temporary folder, run by pg_ctl
// on a Unix socket in that folder (no TCP port), stopped and removed at the
// end. PostgreSQL refuses to run as root, so as root (CI) the cluster
// belongs to "nobody" and its programs run through runuser.

#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/server_process.h"

class PostgresCluster {
 public:
  PostgresCluster() {
    const std::string bin = ProgramFolder();
    chmod(folder_.path().c_str(), 0755);  // the cluster's user must reach its folders
    const std::string data = folder_ / "data";
    std::filesystem::create_directories(socket());
    std::filesystem::create_directories(data);
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (nobody == nullptr) throw std::runtime_error("no user \"nobody\" to run PostgreSQL");
      for (const std::string& path : {data, socket()})
        if (chown(path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) throw std::runtime_error("chown " + path);
    }
    Run(bin + "/initdb", {"-D", data, "-U", "cannonfall", "--auth=trust", "-E", "UTF8", "--no-locale", "-N"});
    Run(bin + "/pg_ctl", {"-D", data, "-l", data + "/server.log", "-w", "-o",
                          "-k " + socket() + " -c listen_addresses='' -c fsync=off", "start"});
    started_ = true;
  }
  ~PostgresCluster() {
    if (!started_) return;
    try {
      Run(ProgramFolder() + "/pg_ctl", {"-D", folder_ / "data", "-w", "-m", "immediate", "stop"});
    } catch (const std::exception&) {
    }
  }
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  /// The libpq URI of database `name`.
  std::string Uri(const std::string& name = "postgres") const {
    return "postgresql:///" + name + "?host=" + socket() + "&user=cannonfall";
  }
  /// Makes an empty database and answers its URI.
  std::string CreateDatabase(const std::string& name) {
    PGconn* connection = PQconnectdb(Uri().c_str());
    PGresult* result = PQexec(connection, ("CREATE DATABASE " + name).c_str());
    bool made = PQresultStatus(result) == PGRES_COMMAND_OK;
    std::string why = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!made) throw std::runtime_error("CREATE DATABASE " + name + ": " + why);
    return Uri(name);
  }

 private:
  std::string socket() const { return folder_ / "socket"; }

  // The newest PostgreSQL that Debian installed.
  static std::string ProgramFolder() {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
      if (std::filesystem::exists(entry.path() / "bin/initdb")) found.push_back((entry.path() / "bin").string());
    if (found.empty()) throw std::runtime_error("PostgreSQL is not installed (tools/install-deps.sh installs it)");
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return found.back();
  }

  static void Run(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    std::string command = program;
    if (geteuid() == 0) {
      all.insert(all.begin(), {"-u", "nobody", "--", program});
      command = "runuser";
    }
    ChildProcess child(command, all);
    std::string output = child.ReadAll();
    if (child.Wait() != 0) throw std::runtime_error(program + " failed: " + output);
  }

  TemporaryFolder folder_;
  bool started_ = false;
};

#pragma once
// StatsServer: the HTTP endpoints of cannonfall-server.
//
//   GET  /games/progress?game_id=..&gaid=..&NAME=VALUE..&is_new_record=True|False
//                                        stores one progress report
//   GET  /games/summary[?game_id=..]     {"reports","players","max_level","levels":{"1":N,..},
//                                         "analytics_events"}
//   GET  /games/reports[?limit=N]        the last N (default 100) reports, for inspection,
//                                         to the operator only (they carry advertising ids;
//                                         see admin_access.h)
//   GET  /games/dashboard[?game_id=..]   the operators' dashboard's data (admin; summary_json.h)
//   DELETE /games/players/<gaid>         erases every report and event of that advertising id
//                                         (admin): {"erased_reports":N,"erased_events":M}
//   GET  /remote-config                  the remote values: a JSON object of key -> text
//   POST /analytics                      a batch of events, one JSON object a line
//   GET  /c/s?package=..&gaid=..         {"isValidUser": true|false} from the allow list
//
// Every answer but the admin ones carries "Access-Control-Allow-Origin: *",
// and OPTIONS answers the browsers' preflight, so the game's page may come
// from another origin. With --site the server also serves the page.
//
// Nothing from a request is trusted: queries are decoded strictly and a
// malformed one is a 400 with nothing stored; values reach SQL only as bound
// parameters; request lines over 8 KiB and bodies over 1 MiB are refused, and
// so is a request that is not UTF-8 or has control characters in its values
// (request_limits.h) or JSON nested too deep (json_depth.h).

#include <string>

#include "admin_access.h"
#include "allow_list.h"
#include "stats_store.h"

namespace httplib {
class Server;
}

class StatsServer {
 public:
  /// Largest request body taken (an analytics batch).
  static constexpr size_t kMaxBodyBytes = 1 << 20;
  /// Most pairs a progress report may carry.
  static constexpr size_t kMaxPairs = 64;
  /// Longest name or value of a pair.
  static constexpr size_t kMaxValueBytes = 1024;
  /// Most events in one analytics batch.
  static constexpr size_t kMaxBatchLines = 1000;

  /// `remoteConfigPath` may be empty (no remote values: an empty object).
  StatsServer(StatsStore& store, AllowList allowList, std::string remoteConfigPath,
              AdminAccess admin = AdminAccess());
  /// Adds the endpoints to `server`.
  void Register(httplib::Server& server);

  /// Reads the remote values file as key -> text. Throws std::runtime_error
  /// naming the file when it cannot be read or is not a flat JSON object.
  static std::string RemoteValuesJson(const std::string& path);

 private:
  StatsStore& store_;
  AllowList allowList_;
  std::string remoteConfigPath_;
  AdminAccess admin_;
};

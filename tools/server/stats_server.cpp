/*
 * Answers the game's and the operators' HTTP requests with small JSON bodies, turning them into
 * calls on the shared StatsStore, the allow list or the remote values file. Where a handler needs
 * the query, it is decoded from the raw target, checked by the helpers and refused with a 400
 * before the store is touched. The operators' handlers (dashboard, reports, erasure) ask admin_
 * first. Register hands the httplib server lambdas that hold `this`, so the StatsServer and the
 * store it refers to must outlive that server's use. An exception that leaves a handler becomes a
 * 500.
 */
#include "stats_server.h"

#include <httplib.h>

#include <charconv>
#include <cstdint>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "json_depth.h"
#include "platform/net/url.h"
#include "query_string.h"
#include "request_limits.h"
#include "summary_json.h"
#include "utc_timestamp.h"

namespace {

using nlohmann::json;

// dump() throws on text that is not valid UTF-8, so such a value ends in the exception handler
// instead of reaching the client.
template <typename Json>
void Answer(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& response, int status, const std::string& why) {
  Answer(response, status, json{{"error", why}});
}

// The server's clock, not the client's, dates reports and batches. The store's hour and day
// buckets are prefixes of this text, so its form must stay the one AddReport asks for.
std::string UtcNow() { return UtcTimestamp(std::chrono::system_clock::now()); }

// Takes a whole decimal integer or nothing. from_chars stops at the first foreign character, so
// "12x" leaves `end` short of the text's end and is refused; "", " 12" and "+12" fail too, and a
// number beyond 64 bits gives an error instead of wrapping.
std::optional<int64_t> ParseInteger(const std::string& text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The pairs of the request's own query, decoded strictly.
std::optional<QueryPairs> PairsOf(const httplib::Request& request, std::string& error) {
  // httplib has its own decoded request.params; going back to the target lets ParseQueryString
  // report malformed text, which the callers turn into a 400.
  return ParseQueryString(QueryOfTarget(request.target), error);
}

// The one value of `name`; an absent or repeated name is an error.
std::optional<std::string> Single(const QueryPairs& pairs, const std::string& name, std::string& error) {
  std::optional<std::string> found;
  for (const auto& [key, value] : pairs) {
    if (key != name) continue;
    // A second match is refused even when both values are equal, so the answer never depends on
    // which one would win.
    if (found) {
      error = "\"" + name + "\" is given twice";
      return std::nullopt;
    }
    found = value;
  }
  if (!found) error = "\"" + name + "\" is missing";
  return found;
}

// A progress report as the game's statistics client sends it, or an error.
std::optional<ProgressReport> ReadReport(const QueryPairs& pairs, std::string& error) {
  // game_id and gaid do not count against kMaxPairs, hence the 2: 66 pairs in all pass, 67 are
  // refused.
  if (pairs.size() > StatsServer::kMaxPairs + 2) {
    error = "too many pairs";
    return std::nullopt;
  }
  ProgressReport report;
  // Single leaves the reason in `error`, so returning nullopt is enough. Both names must be
  // present; an empty gaid passes, an empty game_id does not.
  auto gameId = Single(pairs, "game_id", error);
  if (!gameId) return std::nullopt;
  auto gaid = Single(pairs, "gaid", error);
  if (!gaid) return std::nullopt;
  if (gameId->empty()) {
    error = "\"game_id\" is empty";
    return std::nullopt;
  }
  report.gameId = *gameId;
  report.advertisingId = *gaid;
  for (const auto& [name, value] : pairs) {
    if (name == "game_id" || name == "gaid") continue;
    // The name itself may be the part that is too long, so the message quotes a shortened form of
    // it.
    if (name.size() > StatsServer::kMaxValueBytes || value.size() > StatsServer::kMaxValueBytes) {
      error = "\"" + RequestLimits::ShortPrefix(name) + "\" is too long";
      return std::nullopt;
    }
    if (name == "score") {
      // The game reports a level: a 32-bit count, never negative.
      auto score = ParseInteger(value);
      // A score already set means a second "score" pair. The range is checked on the 64-bit value:
      // 2147483648 parses and is then refused.
      if (!score || *score < 0 || *score > INT32_MAX || report.score) {
        error = "\"score\" must be one integer from 0 to 2147483647";
        return std::nullopt;
      }
      report.score = score;
    }
    if (name == "is_new_record" && value != "True" && value != "False") {
      error = "\"is_new_record\" must be True or False";
      return std::nullopt;
    }
    // "score" and "is_new_record" are kept here as well, in the order sent, because PlainLevel
    // recognises a level report by these names and positions.
    report.pairs.emplace_back(name, value);
  }
  // Every report the game sends has it; one without is not the game's.
  bool flagged = false;
  for (const auto& [name, value] : report.pairs) flagged = flagged || name == "is_new_record";
  if (!flagged) {
    error = "\"is_new_record\" is missing";
    return std::nullopt;
  }
  return report;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read \"" + path + "\"");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Without a game_id this gives nullopt, which the store takes as all games; "game_id=" gives an
// empty text instead, which is a game id like another. The last of several wins.
std::optional<std::string> GameIdOf(const QueryPairs& pairs) {
  std::optional<std::string> gameId;
  for (const auto& [name, value] : pairs)
    if (name == "game_id") gameId = value;
  return gameId;
}

}  // namespace

StatsServer::StatsServer(StatsStore& store, AllowList allowList, std::string remoteConfigPath, AdminAccess admin)
    : store_(store),
      allowList_(std::move(allowList)),
      remoteConfigPath_(std::move(remoteConfigPath)),
      admin_(std::move(admin)) {}

std::string StatsServer::RemoteValuesJson(const std::string& path) {
  if (path.empty()) return "{}";
  std::string error;
  std::optional<json> parsed = ParseJsonWithDepthLimit(ReadFile(path), error);
  // A parse failure becomes a JSON null, which fails the object test below, so broken JSON and a
  // JSON array end in the same exception.
  json file = parsed ? std::move(*parsed) : json();
  if (!file.is_object())
    throw std::runtime_error("the remote values \"" + path + "\" are not a JSON object");
  json values = json::object();
  // For example {"on":true,"speed":1.5} becomes {"on":"true","speed":"1.5"}. One null, array or
  // nested object makes the whole file fail rather than being left out.
  for (auto& [key, value] : file.items()) {
    if (value.is_string())
      values[key] = value.get<std::string>();
    else if (value.is_number() || value.is_boolean())
      values[key] = value.dump();  // every remote value is a text; the game converts it
    else
      throw std::runtime_error("the remote value \"" + key + "\" in \"" + path +
                               "\" is not a text, number or boolean");
  }
  return values.dump();
}

void StatsServer::Register(httplib::Server& server) {
  server.set_payload_max_length(kMaxBodyBytes);
  RequestLimits::Install(server);

  // The game in a browser may come from another origin than this server
  // (./web serve, a phone on the network): it may read every answer but the
  // admin answers, which carry advertising ids and stay for the operator.
  server.set_post_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    if (!AdminAccess::IsAdminPath(request.path)) response.set_header("Access-Control-Allow-Origin", "*");
  });
  server.Options(R"(/.*)", [](const httplib::Request& request, httplib::Response& response) {
    // A browser sends another origin's DELETE only after an accepted preflight, so this 403 stops
    // it before the real request.
    if (AdminAccess::IsAdminPath(request.path)) return Refuse(response, 403, "not for other origins");
    response.set_header("Access-Control-Allow-Methods", "GET, POST");
    response.set_header("Access-Control-Allow-Headers", "Content-Type");
    response.set_header("Access-Control-Max-Age", "600");
    response.status = 204;
  });

  server.Get("/games/progress", [this](const httplib::Request& request, httplib::Response& response) {
    std::string error;
    auto pairs = PairsOf(request, error);
    // When decoding fails ReadReport is skipped, so `error` still holds the reason from PairsOf
    // for the message below.
    std::optional<ProgressReport> report = pairs ? ReadReport(*pairs, error) : std::nullopt;
    if (!report) return Refuse(response, 400, "malformed report: " + error);
    store_.AddReport(*report, UtcNow());
    Answer(response, 200, json{{"stored", true}});
  });

  server.Get("/games/summary", [this](const httplib::Request& request, httplib::Response& response) {
    std::string error;
    auto pairs = PairsOf(request, error);
    if (!pairs) return Refuse(response, 400, "malformed query: " + error);
    Answer(response, 200, SummaryJson(store_.Summary(GameIdOf(*pairs))));
  });

  server.Get("/games/dashboard", [this](const httplib::Request& request, httplib::Response& response) {
    // When Allows returns false the handler stops with the response as Allows left it, before the
    // query or the store is read.
    if (!admin_.Allows(request, response)) return;
    std::string error;
    auto pairs = PairsOf(request, error);
    if (!pairs) return Refuse(response, 400, "malformed query: " + error);
    Answer(response, 200, DashboardJson(store_.Dashboard(GameIdOf(*pairs))));
  });

  // "(.+)" also matches slashes, so an id that contains one arrives whole. The log line gives the
  // counts but not the id.
  server.Delete(R"(/games/players/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
    if (!admin_.Allows(request, response)) return;
    ErasedCounts erased = store_.ErasePlayer(request.matches[1]);
    std::cerr << "cannonfall-server: erased a player: " << erased.reports << " reports, " << erased.events
              << " events\n";
    Answer(response, 200, json{{"erased_reports", erased.reports}, {"erased_events", erased.events}});
  });

  server.Get("/games/reports", [this](const httplib::Request& request, httplib::Response& response) {
    if (!admin_.Allows(request, response)) return;
    std::string error;
    auto pairs = PairsOf(request, error);
    if (!pairs) return Refuse(response, 400, "malformed query: " + error);
    int64_t limit = 100;
    for (const auto& [name, value] : *pairs) {
      if (name != "limit") continue;
      auto parsed = ParseInteger(value);
      if (!parsed || *parsed < 1 || *parsed > 10000)
        return Refuse(response, 400, "\"limit\" must be 1 to 10000");
      limit = *parsed;
    }
    json out = json::array();
    for (const ProgressReport& report : store_.Reports(limit)) {
      json pairsOut = json::array();
      // Pairs go out as two-element arrays because a JSON object would sort the names and merge
      // repeated ones, losing the order sent.
      for (const auto& [name, value] : report.pairs) pairsOut.push_back(json::array({name, value}));
      out.push_back(json{{"game_id", report.gameId},
                         {"gaid", report.advertisingId},
                         {"pairs", pairsOut},
                         {"received_at", report.receivedAt}});
    }
    Answer(response, 200, out);
  });

  server.Get("/remote-config", [this](const httplib::Request&, httplib::Response& response) {
    try {
      // The file is read again for each request, so an edit shows without a restart. A file broken
      // by an edit gives a 500 here, with the details going to the log alone.
      response.set_content(RemoteValuesJson(remoteConfigPath_), "application/json");
    } catch (const std::exception& error) {
      std::cerr << "cannonfall-server: " << error.what() << "\n";
      Refuse(response, 500, "the remote values cannot be served");
    }
  });

  server.Post("/analytics", [this](const httplib::Request& request, httplib::Response& response) {
    std::vector<AnalyticsEvent> events;
    std::istringstream body(request.body);
    for (std::string line; std::getline(body, line);) {
      // getline splits at "\n" only, so a batch with CRLF line ends still carries the "\r".
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      std::string error;
      std::optional<json> event = ParseJsonWithDepthLimit(line, error);
      if (!event || !event->is_object())
        return Refuse(response, 400,
                      "line " + std::to_string(events.size() + 1) + " is not a JSON object" +
                          (event ? std::string() : ": " + error));
      // Checked before adding: the 1000th event is taken and the 1001st refuses the batch. Nothing
      // is stored until the loop has ended, so any refusal drops the whole batch.
      if (events.size() == kMaxBatchLines) return Refuse(response, 413, "too many events in one batch");
      // The dereference relies on the object check above: FromLine returns nothing only for text
      // that is not a JSON object.
      events.push_back(*AnalyticsEvent::FromLine(event->dump()));
    }
    if (events.empty()) return Refuse(response, 400, "no events");
    store_.AddAnalytics(events, UtcNow());
    Answer(response, 200, json{{"stored", events.size()}});
  });

  server.Get("/c/s", [this](const httplib::Request& request, httplib::Response& response) {
    std::string error;
    auto pairs = PairsOf(request, error);
    std::optional<std::string> package, gaid;
    // Each step runs only if the one before succeeded, so `error` names the first thing that was
    // wrong.
    if (pairs) package = Single(*pairs, "package", error);
    if (package) gaid = Single(*pairs, "gaid", error);
    if (!gaid) return Refuse(response, 400, "malformed device check: " + error);
    Answer(response, 200, json{{"isValidUser", allowList_.Contains(*package, *gaid)}});
  });

  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr thrown) {
        std::string why = "unknown error";
        try {
          std::rethrow_exception(thrown);
        } catch (const std::exception& error) {
          // The exception's text goes to the log; the client gets the fixed message. Something
          // thrown that is not a std::exception keeps "unknown error".
          why = error.what();
        } catch (...) {
        }
        std::cerr << "cannonfall-server: " << why << "\n";
        Refuse(response, 500, "the server could not store this");
      });
}

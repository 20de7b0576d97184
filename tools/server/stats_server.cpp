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

namespace {

using nlohmann::json;

void Answer(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& response, int status, const std::string& why) {
  Answer(response, status, json{{"error", why}});
}

std::string UtcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

std::optional<int64_t> ParseInteger(const std::string& text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The pairs of the request's own query, decoded strictly.
std::optional<QueryPairs> PairsOf(const httplib::Request& request, std::string& error) {
  return ParseQueryString(QueryOfTarget(request.target), error);
}

// The one value of `name`; an absent or repeated name is an error.
std::optional<std::string> Single(const QueryPairs& pairs, const std::string& name, std::string& error) {
  std::optional<std::string> found;
  for (const auto& [key, value] : pairs) {
    if (key != name) continue;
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
  if (pairs.size() > StatsServer::kMaxPairs + 2) {
    error = "too many pairs";
    return std::nullopt;
  }
  ProgressReport report;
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
    if (name.size() > StatsServer::kMaxValueBytes || value.size() > StatsServer::kMaxValueBytes) {
      error = "\"" + RequestLimits::ShortPrefix(name) + "\" is too long";
      return std::nullopt;
    }
    if (name == "score") {
      // The game reports a level: a 32-bit count, never negative.
      auto score = ParseInteger(value);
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
    report.pairs.emplace_back(name, value);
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
  json file = parsed ? std::move(*parsed) : json();
  if (!file.is_object())
    throw std::runtime_error("the remote values \"" + path + "\" are not a JSON object");
  json values = json::object();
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
    if (AdminAccess::IsAdminPath(request.path)) return Refuse(response, 403, "not for other origins");
    response.set_header("Access-Control-Allow-Methods", "GET, POST");
    response.set_header("Access-Control-Allow-Headers", "Content-Type");
    response.set_header("Access-Control-Max-Age", "600");
    response.status = 204;
  });

  server.Get("/games/progress", [this](const httplib::Request& request, httplib::Response& response) {
    std::string error;
    auto pairs = PairsOf(request, error);
    std::optional<ProgressReport> report = pairs ? ReadReport(*pairs, error) : std::nullopt;
    if (!report) return Refuse(response, 400, "malformed report: " + error);
    store_.AddReport(*report, UtcNow());
    Answer(response, 200, json{{"stored", true}});
  });

  server.Get("/games/summary", [this](const httplib::Request& request, httplib::Response& response) {
    std::string error;
    auto pairs = PairsOf(request, error);
    if (!pairs) return Refuse(response, 400, "malformed query: " + error);
    std::optional<std::string> gameId;
    for (const auto& [name, value] : *pairs)
      if (name == "game_id") gameId = value;
    StatsSummary summary = store_.Summary(gameId);
    json levels = json::object();
    for (auto [level, count] : summary.levels) levels[std::to_string(level)] = count;
    Answer(response, 200,
           json{{"reports", summary.reports},
                {"players", summary.players},
                {"max_level", summary.maxLevel},
                {"levels", levels},
                {"analytics_events", summary.analyticsEvents}});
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
      response.set_content(RemoteValuesJson(remoteConfigPath_), "application/json");
    } catch (const std::exception& error) {
      std::cerr << "cannonfall-server: " << error.what() << "\n";
      Refuse(response, 500, "the remote values cannot be served");
    }
  });

  server.Post("/analytics", [this](const httplib::Request& request, httplib::Response& response) {
    std::vector<std::string> lines;
    std::istringstream body(request.body);
    for (std::string line; std::getline(body, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      std::string error;
      std::optional<json> event = ParseJsonWithDepthLimit(line, error);
      if (!event || !event->is_object())
        return Refuse(response, 400,
                      "line " + std::to_string(lines.size() + 1) + " is not a JSON object" +
                          (event ? std::string() : ": " + error));
      if (lines.size() == kMaxBatchLines) return Refuse(response, 413, "too many events in one batch");
      lines.push_back(event->dump());
    }
    if (lines.empty()) return Refuse(response, 400, "no events");
    store_.AddAnalytics(lines, UtcNow());
    Answer(response, 200, json{{"stored", lines.size()}});
  });

  server.Get("/c/s", [this](const httplib::Request& request, httplib::Response& response) {
    std::string error;
    auto pairs = PairsOf(request, error);
    std::optional<std::string> package, gaid;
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
          why = error.what();
        } catch (...) {
        }
        std::cerr << "cannonfall-server: " << why << "\n";
        Refuse(response, 500, "the server could not store this");
      });
}

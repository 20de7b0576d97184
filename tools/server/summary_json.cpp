/*
 * Turns summary and dashboard structs into ordered JSON, whose keys keep the order they are
 * inserted in. DashboardJson embeds SummaryJson's object and derives the advertising and consent
 * figures from the same event counts it lists by name, using CountOf.
 */
#include "summary_json.h"

using json = nlohmann::ordered_json;

const std::vector<std::string>& RewardedVideoEvents() {
  static const std::vector<std::string> names = {"video_request_money", "video_request_boost",
                                                 "video_request_tap"};
  return names;
}

const std::vector<std::string>& InterstitialEvents() {
  // The game names it with a trailing space.
  static const std::vector<std::string> names = {"interstitial_request ", "interstitial_request"};
  return names;
}

json SummaryJson(const StatsSummary& summary) {
  json levels = json::object();
  // JSON keys must be text; inserting in the map's numeric order keeps "2" ahead of "10".
  for (auto [level, count] : summary.levels) levels[std::to_string(level)] = count;
  return json{{"reports", summary.reports},
              {"players", summary.players},
              {"max_level", summary.maxLevel},
              {"levels", levels},
              {"analytics_events", summary.analyticsEvents}};
}

namespace {

// The suffix completes a truncated time: "2024-05-01T13" with ":00:00Z" becomes a full timestamp,
// while days need none.
json Buckets(const std::vector<StatsBucket>& buckets, const std::string& suffix) {
  json out = json::array();
  for (const StatsBucket& bucket : buckets)
    out.push_back(json{{"start", bucket.start + suffix}, {"players", bucket.players}, {"reports", bucket.reports}});
  return out;
}

// Names match exactly, and one without an entry adds nothing. A name repeated in the list would be
// counted twice.
int64_t CountOf(const std::map<std::string, int64_t>& events, const std::vector<std::string>& names) {
  int64_t total = 0;
  for (const std::string& name : names)
    if (auto found = events.find(name); found != events.end()) total += found->second;
  return total;
}

}  // namespace

json DashboardJson(const StatsDashboard& dashboard) {
  json funnel = json::array();
  for (auto [level, players] : dashboard.funnel) funnel.push_back(json{{"level", level}, {"players", players}});
  json events = json::object();
  for (const auto& [name, count] : dashboard.events) events[name] = count;
  const int64_t accepted = CountOf(dashboard.events, {kConsentAcceptedEvent});
  const int64_t declined = CountOf(dashboard.events, {kConsentDeclinedEvent});
  // The cast prevents integer division: 3 accepted and 1 declined give 0.75. With no answers the
  // rate is 0 instead of a division by zero.
  const double rate = accepted + declined > 0 ? static_cast<double>(accepted) / (accepted + declined) : 0.0;
  return json{{"summary", SummaryJson(dashboard.summary)},
              {"per_hour", Buckets(dashboard.perHour, ":00:00Z")},
              {"per_day", Buckets(dashboard.perDay, "")},
              {"level_funnel", funnel},
              {"analytics_events", events},
              {"rewarded_videos", CountOf(dashboard.events, RewardedVideoEvents())},
              {"interstitials", CountOf(dashboard.events, InterstitialEvents())},
              {"consent", json{{"accepted", accepted}, {"declined", declined}, {"accept_rate", rate}}}};
}

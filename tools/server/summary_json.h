#pragma once
// The summary and the dashboard's data as the server answers them.
//
// Summary: {"reports","players","max_level","levels":{"1":N,..},"analytics_events"}.
// Dashboard: {"summary": <the summary>,
//   "per_hour": [{"start":"YYYY-MM-DDTHH:00:00Z","players":N,"reports":N}, ...],
//   "per_day":  [{"start":"YYYY-MM-DD","players":N,"reports":N}, ...],
//   "level_funnel": [{"level":L,"players":N}, ...],
//   "analytics_events": {"<name>":N, ...},
//   "rewarded_videos": N, "interstitials": N,
//   "consent": {"accepted":N,"declined":N,"accept_rate":X}}
// The advertising counts are the game's requests as its analytics record
// them; the consent counts are the events of the consent form's answers.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "stats_store.h"

/// The analytics events that count as rewarded videos and interstitials.
const std::vector<std::string>& RewardedVideoEvents();
const std::vector<std::string>& InterstitialEvents();
/// The events of an accepted and a declined consent form.
inline const char* kConsentAcceptedEvent = "consent_accepted";
inline const char* kConsentDeclinedEvent = "consent_declined";

nlohmann::ordered_json SummaryJson(const StatsSummary& summary);
nlohmann::ordered_json DashboardJson(const StatsDashboard& dashboard);

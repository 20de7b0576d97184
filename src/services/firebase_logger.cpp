/*
 * Turns game results into text pairs and sends them as analytics events. The public submit methods
 * all go through SubmitCustomStats, which puts the standard parameters in front and passes the
 * list to the inherited LogEvent; SendEvent is the step that reaches the analytics service. The
 * readiness that CheckConditions reports is switched on by the listener added in Start.
 */
#include "services/firebase_logger.h"

#include <charconv>

#include "platform/engine/application.h"
#include "platform/engine/world.h"
#include "platform/services/analytics_service.h"
#include "services/firebase_initializer.h"

namespace {
constexpr const char* kLevelComplete = "level_complete";

std::string ShortestText(float value) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}
}  // namespace

void FirebaseLogger::Awake() {
  _name = "FirebaseLogger";
  GdprDependAnalyticsService::Awake();
}

void FirebaseLogger::Start() {
  GdprDependAnalyticsService::Start();
  if (FirebaseInitializer* initializer = FirebaseInitializer::instance())
    announcementToken_ = initializer->onFirebaseInitialized.Add([this] { _isFirebaseReady = true; });
}

// The listener added in Start captures this object, so it has to be removed before the logger goes
// away.
void FirebaseLogger::OnDestroy() {
  if (FirebaseInitializer* initializer = FirebaseInitializer::current())
    initializer->onFirebaseInitialized.Remove(announcementToken_);
  GdprDependAnalyticsService::OnDestroy();
}

std::string FirebaseLogger::GameId() { return Application::identifier(); }

// Without an analytics service the event is dropped silently.
void FirebaseLogger::SendEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (AnalyticsService* service = World::Current().GetSystem<AnalyticsService>())
    service->LogEvent(name, parameters);
}

void FirebaseLogger::SubmitCustomStats(const Stats& stats, const std::string& parameterName) {
  ::Log::Info("FirebaseLogger: Submit firebase stats");
  std::vector<AnalyticsParameter> parameters;
  // The extra two places are for the item identifier and "game_id".
  parameters.reserve(stats.size() + 2);
  parameters.emplace_back(AnalyticsService::ParameterItemId, int64_t{0});
  parameters.emplace_back("game_id", GameId());
  for (const auto& [key, value] : stats) parameters.emplace_back(key, value);
  LogEvent(parameterName, std::move(parameters));
}

void FirebaseLogger::LogLevelComplete(int32_t level, float time, const std::string& gamemode,
                                      const std::string& difficulty) {
  // The general number form: the shortest text that reads back (12.5, 3).
  SubmitCustomStats({{AnalyticsService::ParameterItemName, kLevelComplete},
                     {"level", std::to_string(level)},
                     {"completition_time", ShortestText(time)},
                     {"game_mode", gamemode},
                     {"difficulty", difficulty}},
                    kLevelComplete);
}

// A score of 50 goes out as "level_complete" with the item identifier 0, "game_id" and then
// "score" as the text "50".
void FirebaseLogger::SubmitScore(int32_t score, bool) {
  SubmitCustomStats({{"score", std::to_string(score)}}, kLevelComplete);
}

void FirebaseLogger::SubmitAmount(int32_t amount, bool) {
  SubmitCustomStats({{"amount", std::to_string(amount)}}, kLevelComplete);
}

void FirebaseLogger::SubmitScoreAmount(int32_t score, int32_t amount, bool) {
  SubmitCustomStats({{"score", std::to_string(score)}, {"amount", std::to_string(amount)}}, kLevelComplete);
}

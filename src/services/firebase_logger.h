#pragma once
// FirebaseLogger: sends named analytics events with parameter lists to the
// analytics event service, once the remote services are announced (unless
// isDependencyResolve is off). Every event carries the item identifier 0
// and "game_id" (the package identifier) before its own parameters.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/analytics_parameter.h"
#include "services/gdpr_depend_analytics_service.h"

class FirebaseLogger : public GdprDependAnalyticsService<FirebaseLogger, std::vector<AnalyticsParameter>> {
 public:
  /// Text pairs in the order they were added.
  using Stats = std::vector<std::pair<std::string, std::string>>;

  /// Scene setting: sending waits for the remote services' announcement.
  bool isDependencyResolve = true;
  bool _isFirebaseReady = false;

  bool isDependencyReady() const { return !isDependencyResolve || _isFirebaseReady; }
  /// Events wait for the player's analytics consent.
  bool isIgnoreConsent() const override { return false; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Event `parameterName` with the standard parameters and one text parameter per pair, in order.
  void SubmitCustomStats(const Stats& stats, const std::string& parameterName);
  void LogLevelComplete(int32_t level, float time, const std::string& gamemode,
                        const std::string& difficulty);
  void SubmitScore(int32_t score, bool isNewRecord);
  void SubmitAmount(int32_t amount, bool isNewRecord);
  void SubmitScoreAmount(int32_t score, int32_t amount, bool isNewRecord);
  /// The application's package identifier.
  static std::string GameId();

 protected:
  void OnInitialization() override {}
  bool CheckConditions() override { return isDependencyReady(); }
  void SendEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

 private:
  EventToken announcementToken_ = 0;
};

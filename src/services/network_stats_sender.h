#pragma once
// NetworkStatsSender: reports the player's progress to the game's own
// statistics server. Each report is one GET of
//   <origin>/games/progress?game_id=<id>&gaid=<advertising id>&<name>=<value>...&is_new_record=True|False
// with every name and value percent-encoded (a "&" or a space in a value
// can't change the request). Reports wait in the analytics queue until the
// advertising identifier has answered, so a held report carries it. The
// response is only logged; a failed report is lost, nothing is retried.
//
// The server is the setting "statsServerHost": a bare host means
// https://host; a full origin is taken as given, plain http only for a
// loopback host; anything else is refused with an error at creation and no
// report is sent. Also offers a score multiplier (optionally timed) and a
// cooldown that merges frequent score reports. Main thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "services/gdpr_depend_analytics_service.h"

class NetworkStatsSender : public GdprDependAnalyticsService<NetworkStatsSender, std::string> {
 public:
  enum class ServerType { newServer = 0 };
  using UtcClock = std::chrono::system_clock;
  /// Text pairs in the order they were added.
  using Stats = std::vector<std::pair<std::string, std::string>>;

  /// The setting naming the statistics server.
  static constexpr const char* kServerSetting = "statsServerHost";

  std::map<ServerType, std::string> _serverList;
  std::string _gaid;
  bool _isGaidSet = false;
  int32_t _scoreMultiplier = 1;
  UtcClock::time_point _multiplierStartsTime{};
  int32_t _multiplierDuration = 0;
  bool _isMultiplierSet = false;
  ServerType _server = ServerType::newServer;
  bool _isCustomIdentifier = false;
  std::string _identifierCustom;
  /// Game time of the last cooled-down report; minus the cooldown at creation.
  float _timeLastSend = 0;
  int32_t _scoreDelayed = 0;
  /// Scene settings: seconds between cooled-down reports; drop scores inside the cooldown.
  float _cooldown = 10;
  bool _isIgnoreOnCooldown = false;
  /// The current UTC time (tests replace it).
  std::function<UtcClock::time_point()> utcNow = [] { return UtcClock::now(); };

  void Awake() override;
  /// Reports wait for the player's analytics consent.
  bool isIgnoreConsent() const override { return false; }

  void SubmitScore(int32_t score, bool isNewRecord);
  void SubmitAmount(int32_t amount, bool isNewRecord);
  void SubmitScoreAmount(int32_t score, int32_t amount, bool isNewRecord);
  void SubmitCustomStats(const Stats& stats, bool isNewRecord);
  void SubmitScoreCooldown(int32_t score, bool isNewRecord);
  void SubmitScoreCooldownForced(bool isNewRecord);
  void SubmitScoreAmountCooldownForced(int32_t amount, bool isNewRecord);
  void SetScoreMultiplier(int32_t multiplier, int32_t seconds);
  void SetScoreMultiplier(int32_t multiplier);
  int32_t GetScoreMultiplied(int32_t score);

  /// The game identifier sent as "game_id": the custom one when set, else the package identifier.
  std::string AppIdentifier() const;
  void SetAppIdentifier(const std::string& value);

  /// The request address of a report with these (already encoded) pairs.
  std::string RequestAddress(const std::string& pairs) const;
  /// "<origin>/games/" for a statsServerHost setting, or empty with `error` set.
  static std::string BaseAddress(const std::string& setting, std::string& error);

 protected:
  void OnInitialization() override;
  bool CheckConditions() override { return _isGaidSet; }
  void SendEvent(const std::string& name, const std::string& pairs) override;

 private:
  static std::string Pair(const std::string& name, const std::string& value);
  static std::string RecordFlag(bool isNewRecord);
  void Submit(std::string pairs, bool isNewRecord);
  void StartRequest(const std::string& address);
};

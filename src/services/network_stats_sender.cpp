/*
 * Turns scores, amounts and custom pairs into encoded query text and sends each report as one GET.
 * The public Submit methods funnel into the private Submit, which hands the text to the base's
 * LogEvent; the base calls SendEvent at once, or later from its queue, when _isGaidSet is true.
 * Awake must have filled the server table and OnInitialization the identifier, since both are read
 * only when the address is built. The multiplier is applied earlier, when the pairs are made, so a
 * queued report keeps its score.
 */
#include "services/network_stats_sender.h"

#include <charconv>

#include "platform/engine/application.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/net/http_client.h"
#include "platform/net/url.h"
#include "platform/services/advertising_id_service.h"

namespace {

// Gives the shortest text that reads back as the same float, so 2.5 becomes "2.5". No terminator
// is written, hence the string is built from the end pointer.
std::string SecondsText(float seconds) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, seconds).ptr;
  return std::string(text, end);
}

}  // namespace

void NetworkStatsSender::Awake() {
  _name = "NetworkStatsSender";
  // Done here because _cooldown is a scene setting. With a cooldown of 10, a first score at time
  // 0.5 sees 10.5 seconds elapsed and goes out at once.
  _timeLastSend = -_cooldown;
  std::string error;
  // A refused setting stores an empty base, which SendEvent takes as having no server.
  _serverList[ServerType::newServer] = BaseAddress(Settings::Current().GetString(kServerSetting), error);
  const std::string setting = Settings::Current().GetString(kServerSetting);
  if (setting.empty())
    ::Log::Info(std::string(kServerSetting) + " is empty; statistics reports are not sent");
  else if (!error.empty())
    ::Log::Warning(std::string(kServerSetting) + ": " + error + "; statistics reports are not sent");
  GdprDependAnalyticsService::Awake();
}

std::string NetworkStatsSender::BaseAddress(const std::string& setting, std::string& error) {
  ServerOrigin origin = ParseServerOrigin(setting);
  if (!origin.ok()) {
    error = origin.error;
    return {};
  }
  error.clear();
  // The closing slash is needed because RequestAddress appends "progress" directly.
  return origin.origin + "/games/";
}

std::string NetworkStatsSender::Pair(const std::string& name, const std::string& value) {
  // The leading "&" lets pairs be chained and put straight after the gaid value: "type" and
  // "fb_login" give "&type=fb_login".
  std::string pair = "&";
  pair.append(PercentEncode(name)).append("=").append(PercentEncode(value));
  return pair;
}

std::string NetworkStatsSender::RecordFlag(bool isNewRecord) { return isNewRecord ? "True" : "False"; }

void NetworkStatsSender::Submit(std::string pairs, bool isNewRecord) {
  pairs += Pair("is_new_record", RecordFlag(isNewRecord));
  LogEvent(std::move(pairs));
}

void NetworkStatsSender::SubmitScore(int32_t score, bool isNewRecord) {
  Submit(Pair("score", std::to_string(GetScoreMultiplied(score))), isNewRecord);
}

void NetworkStatsSender::SubmitAmount(int32_t amount, bool isNewRecord) {
  Submit(Pair("amount", std::to_string(amount)), isNewRecord);
}

void NetworkStatsSender::SubmitScoreAmount(int32_t score, int32_t amount, bool isNewRecord) {
  Submit(Pair("score", std::to_string(GetScoreMultiplied(score))) + Pair("amount", std::to_string(amount)),
         isNewRecord);
}

void NetworkStatsSender::SubmitCustomStats(const Stats& stats, bool isNewRecord) {
  std::string pairs;
  // Order is kept and a repeated name is sent each time it occurs.
  for (const auto& [name, value] : stats) pairs += Pair(name, value);
  Submit(std::move(pairs), isNewRecord);
}

void NetworkStatsSender::SubmitScoreCooldown(int32_t score, bool isNewRecord) {
  // The score is added before the time check, so a sending call includes itself. With a cooldown
  // of 10 and the last report at 20, a score of 5 at 24 is held, and 7 at 31 sends 12. Exactly 10
  // seconds is still inside the cooldown.
  _scoreDelayed += score;
  const float elapsed = Time::time() - _timeLastSend;
  if (elapsed > _cooldown) {
    Log("SubmitScoreCooldown " + std::to_string(_scoreDelayed));
    _timeLastSend = Time::time();
    SubmitScore(_scoreDelayed, isNewRecord);
    _scoreDelayed = 0;
  } else if (!_isIgnoreOnCooldown) {
    Log("Not submit - cooldown: " + SecondsText(elapsed) + " delayed: " + std::to_string(_scoreDelayed));
  } else {
    Log("Not submit - cooldown: " + SecondsText(elapsed));
    // In this mode the held sum is dropped, so in the same example the report at 31 carries only
    // 7.
    _scoreDelayed = 0;
  }
}

void NetworkStatsSender::SubmitScoreCooldownForced(bool isNewRecord) {
  Log("Force SubmitScoreCooldown " + std::to_string(_scoreDelayed));
  // The cooldown restarts even when no score is held and nothing is sent.
  _timeLastSend = Time::time();
  if (_scoreDelayed > 0) {
    SubmitScore(_scoreDelayed, isNewRecord);
    _scoreDelayed = 0;
  }
}

void NetworkStatsSender::SubmitScoreAmountCooldownForced(int32_t amount, bool isNewRecord) {
  Log("Force SubmitScoreCooldown " + std::to_string(_scoreDelayed));
  _timeLastSend = Time::time();
  // The amount travels only with a held score; when the sum is zero, neither is sent.
  if (_scoreDelayed > 0) {
    SubmitScoreAmount(_scoreDelayed, amount, isNewRecord);
    _scoreDelayed = 0;
  }
}

void NetworkStatsSender::SetScoreMultiplier(int32_t multiplier, int32_t seconds) {
  _scoreMultiplier = multiplier;
  _multiplierDuration = seconds;
  // No timer runs: the end is worked out from this start time when a score is next multiplied.
  _multiplierStartsTime = utcNow();
  _isMultiplierSet = true;
}

void NetworkStatsSender::SetScoreMultiplier(int32_t multiplier) {
  _scoreMultiplier = multiplier;
  // Cancels the expiry of an earlier timed multiplier, which would otherwise reset this one to 1.
  _isMultiplierSet = false;
}

int32_t NetworkStatsSender::GetScoreMultiplied(int32_t score) {
  Log("SCORE " + std::to_string(score) + " MULT " + std::to_string(_scoreMultiplier));
  // Expiry is noticed here, on use. With a multiplier of 2 for 60 seconds, a score of 100 gives
  // 200 up to and including second 60, and 100 after it.
  if (_isMultiplierSet && utcNow() > _multiplierStartsTime + std::chrono::seconds(_multiplierDuration)) {
    _isMultiplierSet = false;
    _scoreMultiplier = 1;
  }
  // A 32-bit product that wraps, as the server has always received it.
  return static_cast<int32_t>(static_cast<int64_t>(score) * _scoreMultiplier);
}

std::string NetworkStatsSender::AppIdentifier() const {
  return _isCustomIdentifier ? _identifierCustom : Application::identifier();
}

void NetworkStatsSender::SetAppIdentifier(const std::string& value) {
  // An empty value goes back to the package identifier.
  _isCustomIdentifier = !value.empty();
  _identifierCustom = value;
  if (_isCustomIdentifier)
    Log("Set custom identifier: " + value);
  else
    Log("Set default identifier: " + Application::identifier());
}

void NetworkStatsSender::OnInitialization() {
  AdvertisingIdService* service = World::Current().GetSystem<AdvertisingIdService>();
  if (!service) {
    // No identifier to be had: the report goes out with an empty one.
    _gaid.clear();
    _isGaidSet = true;
    return;
  }
  // The answer may come after this object is destroyed, so the callback keeps the id and resolves
  // it. Setting the flag makes CheckConditions true, which releases the held reports; the
  // identifier is stored first so that they carry it.
  ObjectId self = id();
  service->RequestAdvertisingIdentifierAsync(
      [self](const std::string& advertisingId, bool, const std::string&) {
        if (auto* sender = dynamic_cast<NetworkStatsSender*>(Object::Resolve(self))) {
          sender->_gaid = advertisingId;
          sender->_isGaidSet = true;
        }
      });
}

std::string NetworkStatsSender::RequestAddress(const std::string& pairs) const {
  auto base = _serverList.find(_server);
  // Uses find because this method is const and indexing the map would insert an entry. Without a
  // base the address has no origin; SendEvent checks for that before calling.
  const std::string prefix = base == _serverList.end() ? std::string() : base->second;
  return prefix + "progress?game_id=" + PercentEncode(AppIdentifier()) + "&gaid=" + PercentEncode(_gaid) +
         pairs;
}

void NetworkStatsSender::SendEvent(const std::string&, const std::string& pairs) {
  auto base = _serverList.find(_server);
  if (base == _serverList.end() || base->second.empty()) {
    ::Log::Info("= Request Error: no statistics server is set (" + std::string(kServerSetting) + ")");
    return;
  }
  const std::string address = RequestAddress(pairs);
  ::Log::Info("RequestString = " + address);
  StartRequest(address);
}

void NetworkStatsSender::StartRequest(const std::string& address) {
  Log("Send Request ");
  HttpClient* client = World::Current().GetSystem<HttpClient>();
  if (!client) {
    ::Log::Info("= Request Error: offline");
    return;
  }
  Log("Send Request SENDED");
  ObjectId self = id();
  client->Get(address, [self](const HttpResponse& response) {
    auto* sender = dynamic_cast<NetworkStatsSender*>(Object::Resolve(self));
    // Failures are logged even when the sender is gone or its log switch is off; a response body
    // is logged only through a living sender. A transport error text wins over the status, which
    // otherwise reads like "HTTP 503".
    if (!response.ok()) {
      const std::string why =
          !response.error.empty() ? response.error : "HTTP " + std::to_string(response.status);
      ::Log::Info("= Request Error: " + why);
    } else if (sender) {
      sender->Log("= Request responce: " + response.body);
    }
  });
}

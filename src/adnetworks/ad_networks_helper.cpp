#include "adnetworks/ad_networks_helper.h"

#include <chrono>
#include <utility>

#include "adnetworks/ad_networks_manager.h"
#include "platform/engine/time.h"

namespace AdNetworks {
namespace {

std::function<bool()>& Reachability() {
  static std::function<bool()> isReachable;
  return isReachable;
}

AdNetworksHelper::RemoteSource& Remote() {
  static AdNetworksHelper::RemoteSource source;
  return source;
}

std::optional<std::string> RemoteText(const std::string& key) {
  const AdNetworksHelper::RemoteSource& source = Remote();
  if (!source.text) return std::nullopt;
  return source.text(key);
}

}  // namespace

bool AdNetworksHelper::isInternetConnectionAvailable() const {
  return Reachability() ? Reachability()() : true;
}

Routine AdNetworksHelper::_WaitInternetConnection(Action a) {
  while (!(Reachability() ? Reachability()() : true)) co_await WaitForSeconds(5);
  if (a) a();
}

Coroutine AdNetworksHelper::WaitInternetConnection(Action a) const {
  return owner_.StartCoroutine(_WaitInternetConnection(std::move(a)));
}

Routine AdNetworksHelper::ActionDelayedCo(Action a, float delay) {
  co_await WaitForSecondsRealtime(delay);
  if (a) a();
}

Coroutine AdNetworksHelper::ActionDelayed(Action a, float delay) const {
  return owner_.StartCoroutine(ActionDelayedCo(std::move(a), delay));
}

Coroutine AdNetworksHelper::ActionDelayedMaxDepends(Action a) const {
  float sinceInit = Time::time() - owner_.initTime();
  return ActionDelayed(std::move(a), sinceInit < 1 ? 1.0f : 0.01f);
}

int AdNetworksHelper::CurrentTime() {
  using namespace std::chrono;
  constexpr sys_seconds kEpoch2017 = sys_days{year{2017} / January / 1};
  return static_cast<int>(duration_cast<seconds>(system_clock::now() - kEpoch2017).count());
}

template <>
float AdNetworksHelper::GetRemote<float>(const std::string& key, float defValue) {
  std::optional<std::string> text = RemoteText(key);
  if (!text) return defValue;
  try {
    size_t used = 0;
    float value = std::stof(*text, &used);
    return used == text->size() ? value : defValue;
  } catch (const std::exception&) {
    return defValue;
  }
}

template <>
std::string AdNetworksHelper::GetRemote<std::string>(const std::string& key, std::string defValue) {
  std::optional<std::string> text = RemoteText(key);
  return text ? *text : defValue;
}

bool AdNetworksHelper::IsRemoteUpdated() { return Remote().isUpdated ? Remote().isUpdated() : false; }

void AdNetworksHelper::SetReachability(std::function<bool()> isReachable) {
  Reachability() = std::move(isReachable);
}

void AdNetworksHelper::SetRemoteSource(RemoteSource source) { Remote() = std::move(source); }

Event<>& AdNetworksHelper::remoteUpdated() {
  static Event<> updated;
  return updated;
}

Event<bool>& AdNetworksHelper::adsConsentAnswered() {
  static Event<bool> answered;
  return answered;
}

}  // namespace AdNetworks

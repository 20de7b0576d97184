/*
 * Gives ad units their reachability check, delayed actions and clock. The public wait methods
 * start static routines on owner_; these take the action by value, so it lives in the coroutine
 * across its waits and needs nothing from the helper. An empty action is skipped once the wait
 * ends.
 */
#include "adnetworks/ad_networks_helper.h"

#include <chrono>
#include <utility>

#include "adnetworks/ad_networks_manager.h"
#include "platform/engine/time.h"
#include "platform/services/reachability.h"

namespace AdNetworks {

namespace {

bool IsReachable() { return Reachability::Current() != NetworkReachability::NotReachable; }

}  // namespace

bool AdNetworksHelper::isInternetConnectionAvailable() const { return IsReachable(); }

Routine AdNetworksHelper::_WaitInternetConnection(Action a) {
  while (!IsReachable()) co_await WaitForSeconds(5);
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
  // 0.4 s after initialisation gives a 1 s delay; from exactly 1 s on it is 0.01 s.
  return ActionDelayed(std::move(a), sinceInit < 1 ? 1.0f : 0.01f);
}

int AdNetworksHelper::CurrentTime() {
  using namespace std::chrono;
  constexpr sys_seconds kEpoch2017 = sys_days{year{2017} / January / 1};
  // The cast drops fractions of a second; a 32-bit int holds the count until 2085.
  return static_cast<int>(duration_cast<seconds>(system_clock::now() - kEpoch2017).count());
}

bool AdNetworksHelper::IsRemoteUpdated() {
  FirebaseRemoteConfigController* remote = FirebaseRemoteConfigController::current();
  // Without a current controller the answer is false.
  return remote && remote->isUpdated();
}

}  // namespace AdNetworks

/*
 * Keeps the requester's callback and the reward flag of one video request and delivers the result.
 * Show stores the callback and starts the delayed show; later InvokeAndClear, reached from closing
 * or from a subclass, empties both fields and reports. _OnError is the other ending and reports no
 * result.
 */
#include "adnetworks/rewarded_ad_unit.h"

#include <utility>

#include "adnetworks/ads_text.h"
#include "platform/engine/player_prefs.h"

namespace AdNetworks {

void RewardedAdUnit::Initialize(bool GDPRConsent, AdNetworksManager* caller) {
  _unitType = AdUnitType::rewarded_video;
  AdUnitDelayed::Initialize(GDPRConsent, caller);
}

void RewardedAdUnit::Show(RewardCallback onRewardVideoWatched, bool isForced) {
  _onRewardVideoWatchedCurrent = std::move(onRewardVideoWatched);
  Show(isForced);
}

void RewardedAdUnit::Show(bool) {
  _isRewarded = false;
  AdUnitDelayed::Show(true);
}

void RewardedAdUnit::Show() { AdUnitDelayed::Show(true); }

void RewardedAdUnit::InvokeAndClear(bool isReward) {
  _isRewarded = isReward;
  InvokeAndClear();
}

void RewardedAdUnit::InvokeAndClear() {
  Log("!! InvokeAndClear  " + BoolText(_isRewarded));
  bool rewarded = _isRewarded;
  // Cleared before anyone hears the result: a requester that asks for the
  // next video from its callback starts a request of its own.
  RewardCallback requester = std::move(_onRewardVideoWatchedCurrent);
  _onRewardVideoWatchedCurrent = nullptr;
  _isRewarded = false;
  if (requester) {
    Log("INVOKE ");
    requester(rewarded);
  }
  // Passes the local copy, because a new request made in the requester's callback may have changed
  // the member flag by now.
  OnRewardVideoWatched.Invoke(rewarded);
}

void RewardedAdUnit::_OnClosed() {
  InvokeAndClear();
  AdUnitDelayed::_OnClosed();
}

void RewardedAdUnit::_OnError() {
  // The callback is moved out and all request state cleared before it runs, so a handler or
  // request it sets up is not wiped afterwards.
  Action onError = std::move(_onError);
  _onError = nullptr;
  _onRewardVideoWatchedCurrent = nullptr;
  _isRewarded = false;
  if (onError) onError();
}

int32_t RewardedAdUnit::counterRewardTotal() const {
  return PlayerPrefs::GetInt(GetAdUnitPrefsIdentifier("rew"), 0);
}

void RewardedAdUnit::SetCounterRewardTotal(int32_t value) {
  PlayerPrefs::SetInt(GetAdUnitPrefsIdentifier("rew"), value);
  Log("rew++  " + std::to_string(counterReward_));
}

// The stored total and the counter in memory are reset separately: true clears only the former of
// these two, false only the latter.
void RewardedAdUnit::CountersReset(bool isTotal) {
  AdUnitDelayed::CountersReset(isTotal);
  if (isTotal)
    SetCounterRewardTotal(0);
  else
    counterReward_ = 0;
}

}  // namespace AdNetworks

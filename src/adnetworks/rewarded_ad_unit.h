#pragma once
// RewardedAdUnit: a video that pays the player when watched to the end. The
// requester's callback hears true (the service granted the reward before the
// video closed) or false (no reward, nothing shown, or showing failed), at
// most once per request. With an error callback, a failed display calls that
// instead and the requester hears nothing. Rewarded shows are always forced
// and ignore the ads-enabled flag. Totals in the store add "rew".

#include <cstdint>
#include <functional>

#include "adnetworks/ad_unit_delayed.h"

namespace AdNetworks {

class RewardedAdUnit : public AdUnitDelayed {
 public:
  using Action = std::function<void()>;
  using RewardCallback = std::function<void(bool)>;

  /// Raised with every delivered result.
  Event<bool> OnRewardVideoWatched;

  void CountersReset(bool isTotal) override;
  void Initialize(bool GDPRConsent, AdNetworksManager* caller) override;
  /// The delayed show, forced.
  void Show() override;
  /// Clears the reward flag, then the delayed show, forced (whatever isForced says).
  void Show(bool isForced) override;
  /// Keeps the requester, then Show(isForced).
  virtual void Show(RewardCallback onRewardVideoWatched, bool isForced);

  int32_t counterReward() const { return counterReward_; }
  int32_t counterRewardTotal() const;
  bool isRewarded() const { return _isRewarded; }
  bool hasRequester() const { return static_cast<bool>(_onRewardVideoWatchedCurrent); }

  /// Sets the reward flag, then InvokeAndClear().
  void InvokeAndClear(bool isReward);
  /// Tells the requester (if any) and the event the reward flag, then clears both.
  void InvokeAndClear();
  bool IsHasOnErrorCallback() const { return static_cast<bool>(_onError); }
  void SetOnErrorCallback(Action onError) { _onError = std::move(onError); }

 protected:
  /// The result, then the delayed close.
  void _OnClosed() override;
  /// Calls the error callback; the requester's callback is dropped.
  void _OnError();
  void SetCounterRewardTotal(int32_t value);

  RewardCallback _onRewardVideoWatchedCurrent;
  bool _isRewarded = false;
  int32_t counterReward_ = 0;
  Action _onError;
};

}  // namespace AdNetworks

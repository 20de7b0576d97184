#pragma once
// MaxAdsRewardedAdUnit: a rewarded video bound to the ad mediation service.
// The reward counts when the service grants it for this unit's identifier;
// the result goes to the requester when the video is hidden.

#include "adnetworks/rewarded_ad_unit.h"
#include "adnetworks/service_subscriptions.h"

namespace AdNetworks {

class MaxAdsRewardedAdUnit : public RewardedAdUnit {
 public:
  ~MaxAdsRewardedAdUnit() override;

  void Initialize(bool GDPRConsent, AdNetworksManager* caller) override;
  void Dispose() override;
  using RewardedAdUnit::Show;
  /// A unit without identifier hands the request to the default rewarded unit.
  void Show(RewardCallback onRewardVideoWatched, bool isForced) override;

 protected:
  void _ShowAds() override;
  void _AdsNotShowedHandler() override;
  void Load() override;

 private:
  bool Matches(const std::string& adUnitId) const;
  void OnDisplayed();
  void OnRewardReceived(const std::string& adUnitId);
  void OnFailedToDisplay(int code);
  void OnHidden();

  ServiceSubscriptions subscriptions_;
};

}  // namespace AdNetworks

#pragma once
// AdMediationService: the ad mediation service as the advertising framework
// sees it — one service that loads and shows interstitials, rewarded videos
// and banners by unit identifier and answers through events.
//
// A backend is a frame system: the World owns it, and it raises its events
// from inside the frame loop (its BeginFrame), never from another thread, so
// listeners run on the main thread between the other steps of a frame.
// Consumers find the backend with AdMediationService::Find(); none means the
// game runs without advertising and every request is dropped by the caller.
//
// Every unit event passes the service's unit identifier first. Listeners
// subscribe and unsubscribe through the Event fields; raising them is the
// backend's job (the scripted backend lets a test raise each one).

#include <string>

#include "platform/engine/event.h"
#include "platform/engine/frame_system.h"

class AdMediationService : public FrameSystem {
 public:
  /// Whether the consent dialog applies to the player, as the service learnt it.
  enum class ConsentDialogState { Unknown, Applies, DoesNotApply };
  /// What the service reports once it is ready.
  struct SdkConfiguration {
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
  };
  /// Where a banner view sits on the screen.
  enum class BannerPosition { TopCenter, BottomCenter };
  /// The reward a rewarded video grants.
  struct Reward {
    std::string label;
    int amount = 0;
  };

  ~AdMediationService() override = default;

  /// The backend of the current World, or nullptr when it has none.
  static AdMediationService* Find();

  // Service set-up (the advertising manager).
  /// Starts the service; sdkInitialized follows once it is ready.
  virtual void InitializeSdk() = 0;
  /// The player's consent; applies to the ads that follow.
  virtual void SetHasUserConsent(bool hasConsent) = 0;
  /// Opens the service's diagnostic screen.
  virtual void ShowMediationDebugger() = 0;

  // Banners.
  /// Creates the banner view for `adUnitId`; it starts loading at once and
  /// answers with bannerLoaded or bannerLoadFailed.
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  /// Tags the banner's following impressions.
  virtual void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  /// Removes the banner view.
  virtual void DestroyBanner(const std::string& adUnitId) = 0;

  // Interstitials.
  /// Answers with interstitialLoaded or interstitialLoadFailed.
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  /// Answers with interstitialDisplayed then interstitialHidden, or
  /// interstitialFailedToDisplay.
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

  // Rewarded videos.
  /// Answers with rewardedLoaded or rewardedLoadFailed.
  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  /// Answers with rewardedDisplayed, possibly rewardReceived, then
  /// rewardedHidden; or rewardedFailedToDisplay.
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

  // Events, raised in the frame loop.
  Event<const SdkConfiguration&> sdkInitialized;

  Event<const std::string&> bannerLoaded;
  Event<const std::string&, int> bannerLoadFailed;  // + error code
  Event<const std::string&> bannerClicked;
  Event<const std::string&> bannerExpanded;
  Event<const std::string&> bannerCollapsed;

  Event<const std::string&> interstitialLoaded;
  Event<const std::string&, int> interstitialLoadFailed;       // + error code
  Event<const std::string&, int> interstitialFailedToDisplay;  // + error code
  Event<const std::string&> interstitialDisplayed;
  Event<const std::string&> interstitialClicked;
  Event<const std::string&> interstitialHidden;

  Event<const std::string&> rewardedLoaded;
  Event<const std::string&, int> rewardedLoadFailed;  // + error code
  Event<const std::string&> rewardedDisplayed;
  Event<const std::string&, int> rewardedFailedToDisplay;  // + error code
  Event<const std::string&> rewardedHidden;
  Event<const std::string&> rewardedClicked;
  Event<const std::string&, const Reward&> rewardReceived;
};

/// "Unknown", "Applies" or "DoesNotApply".
const char* ConsentDialogStateName(AdMediationService::ConsentDialogState state);

#pragma once
// AdNetworksManager: the one service component the game asks for
// advertising. It owns the configured units (AdsSettings), starts the ad
// mediation service with the consent flag, initialises the units once the
// service is ready, keeps the ads-enabled flag ("HARBOR_ADS_ENABLED", absent
// reads as enabled; rewarded videos ignore it), switches the banner overlay,
// raises onPauseForAds and carries the advertising log switch.
//
// Start-up: one frame after Initialize the consent flag reaches the service,
// three frames after it the service is started, and 0.1 s of real time after
// the service reports ready the units are initialised (each starts loading)
// and IsInitialized turns true. Requests before that: interstitials are
// dropped, rewarded videos are dropped without calling back, banners wait.
//
// A persistent singleton: reached through instance(), created on first use,
// kept across scene loads. The scene that places it passes the settings to
// the constructor (AddComponent<AdNetworksManager>(settings)); one created
// on first use has no units. Main thread only.

#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "adnetworks/advertising_settings.h"
#include "kit/singleton_mono.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/services/ad_mediation_service.h"

class GDPRConsent;

namespace AdNetworks {

class AdNetworksHelper;
class AdUnitDelayed;
class AdsSettings;
class HarborMainThreadDispatcher;
class MaxAdsBannerUnit;
class MaxAdsInterstitialAdUnit;
class MaxAdsRewardedAdUnit;

class AdNetworksManager : public WexaKit::SingletonMono<AdNetworksManager> {
 public:
  using Action = std::function<void()>;
  using RewardCallback = std::function<void(bool)>;

  AdNetworksManager();
  explicit AdNetworksManager(const AdvertisingSettings& settings);
  AdNetworksManager(const AdNetworksManager& other);
  ~AdNetworksManager() override;

  // Configuration (from the settings record).
  std::string googleAppId;
  /// Service key; never logged, never passed to the service by the manager.
  std::string maxSdkKey;
  std::shared_ptr<AdsSettings> settingsDefault;
  bool autoInitialize = true;
  /// Initialize(GDPRConsent) runs with each advertising answer of GDPRConsent.
  bool initializeOnConsent = false;
  std::string adsEnabledPrefKey = "HARBOR_ADS_ENABLED";
  bool isShowBannerOverlay = true;
  bool isShowBannerOverlayAlways = true;
  bool isMaxDebugging = false;

  // Plain stored values of their own; the manager never reads them.
  std::shared_ptr<AdsSettings> SettingsDefault;
  bool AutoInitialize = true;
  bool IsShowBannerOverlay = true;

  /// Raised just before an interstitial or rewarded ad is shown.
  Event<> onPauseForAds;

  // State.
  /// The service is ready and the units have been initialised.
  bool IsInitialized() const { return _isInitialized; }
  /// The settings in use since Initialize; nullptr before.
  AdsSettings* adUnitsCurrent() const { return _adsSettingsToUse.get(); }
  AdNetworksHelper& helper() const { return *_helper; }
  bool isLog() const { return _isLog; }
  /// The cached dispatcher, else the one on this object, else a new one added here.
  HarborMainThreadDispatcher* mainThreadDispatcher();
  /// Debug switch: loaded units read as loading.
  bool isBlockLoading() const { return _isNotReadyDebug; }
  void SetBlockLoading(bool isBlocked);
  /// Game seconds since the units were initialised.
  float secondsAfterInit() const;
  /// When the units were initialised (game time); 0 before.
  float initTime() const { return _initTime; }

  // Units.
  MaxAdsBannerUnit* banner() const { return GetBanner(""); }
  MaxAdsInterstitialAdUnit* interstitial() const { return GetInterstitial(""); }
  MaxAdsRewardedAdUnit* rewardedVideo() const { return GetRewardedVideo(""); }
  /// The unit of that name (the default one for "" or an unknown name);
  /// nullptr before initialisation.
  MaxAdsBannerUnit* GetBanner(const std::string& name) const;
  MaxAdsInterstitialAdUnit* GetInterstitial(const std::string& name) const;
  MaxAdsRewardedAdUnit* GetRewardedVideo(const std::string& name) const;
  bool RewardedVideoLoaded(const std::string& name) const;
  bool IsRewardedVideoReady(const std::string& identifier) const;

  // Ads-enabled flag.
  bool AdsEnabled() const;
  void SetAdsEnabled(bool enabled);
  /// Stores 0, then hides the banners.
  void DisableAds();

  // Start-up.
  /// Starts with the configured settings; the entry the consent answer wires to.
  void Initialize(bool GDPRConsent);
  void Initialize(std::shared_ptr<AdsSettings> settings, bool GDPRConsent);
  /// Hides banners and disposes the settings in use.
  void Reset();

  // Banners.
  void ShowBanner(const std::string& unitName = "", const std::string& placement = "", bool isForced = false);
  bool IsBannerShowing() const;
  void HideBanner();

  // Interstitials. A refused request never calls onAdClosed.
  void ShowInterstitial() { _ShowInterstitial(nullptr, "", false); }
  void ShowInterstitial(const std::string& identifier) { _ShowInterstitial(nullptr, identifier, false); }
  void ShowInterstitial(Action onAdClosed) { _ShowInterstitial(std::move(onAdClosed), "", false); }
  void ShowInterstitial(Action onAdClosed, const std::string& identifier) {
    _ShowInterstitial(std::move(onAdClosed), identifier, false);
  }
  // Exactly bool, so a lambda never reads as a flag.
  template <std::same_as<bool> Forced>
  void ShowInterstitial(Forced isForced, const std::string& identifier) {
    _ShowInterstitial(nullptr, identifier, isForced);
  }
  template <std::same_as<bool> Forced>
  void ShowInterstitial(Forced isForced, Action onAdClosed) {
    _ShowInterstitial(std::move(onAdClosed), "", isForced);
  }
  bool IsShowingInterstitial() const;
  bool IsInterstitialLoaded(const std::string& identifier = "") const;

  // Rewarded videos.
  /// `onRewardVideoWatched` hears true (reward granted) or false, at most
  /// once; never when the request comes before initialisation. With
  /// `onShowingError`, a failed display calls it instead.
  void ShowRewardedVideo(RewardCallback onRewardVideoWatched, const std::string& identifier = "",
                         bool isForced = false, const std::string& placement = "",
                         Action onShowingError = nullptr);
  bool IsShowingRewardedVideo() const;

  void TriggerPauseForAds();

  /// Sets the banner overlay's visibility when the overlay is in use.
  void SetBannerOverlay(bool isBannerShowing);
  /// The overlay object exists and is active.
  bool showBannerOverlayNow() const;
  void SetShowBannerOverlayNow(bool isOn);

  /// The registered manager, without creating one; nullptr when there is none.
  static AdNetworksManager* existing() { return _instance.get(); }

  /// Writes "### [ADS]: " + msg while the advertising log is on.
  static void Log(const std::string& msg);
  /// The framework-wide logging switch (copied from the manager's at creation).
  static bool isLogging() { return _isLogging; }
  static void SetLogging(bool isOn) { _isLogging = isOn; }

 protected:
  void AwakeSingleton() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ApplySettings(const AdvertisingSettings& settings);
  /// Initialize(GDPRConsent) with each advertising answer of the consent component.
  void ListenToConsent();
  void _ShowInterstitial(Action onAdClosed, const std::string& identifier, bool isForced);
  void OnMaxSdkInitialized(const AdMediationService::SdkConfiguration& configuration);
  Routine _SetConsent();
  Routine _Init();
  /// Runs `action` on the first frame (this one included) the manager is initialised.
  Routine WaitForInit(Action action);
  /// Hands the unit's popup switch and timings to the ad-break popup.
  void SetUpPopupFor(const AdUnitDelayed& unit);

  AdvertisingSettings _settingsRecord;
  std::shared_ptr<AdsSettings> _adsSettingsToUse;
  bool _isInitialized = false;
  std::unique_ptr<AdNetworksHelper> _helper;
  Ref<HarborMainThreadDispatcher> _mainThreadDispatcher;
  Ref<GameObject> _bannerOverlay;
  bool _isLog = true;
  bool _isNotReadyDebug = false;
  bool _gdprConcent = false;
  bool _isMaxInitSubscribed = false;
  AdMediationService* _maxInitService = nullptr;
  /// The settings whose units have been initialised (a second ready report
  /// must not initialise them again).
  AdsSettings* _initializedSettings = nullptr;
  EventToken _maxInitToken = 0;
  float _initTime = 0;
  Ref<GDPRConsent> _consent;
  EventToken _consentToken = 0;

  static inline bool _isLogging = false;
};

}  // namespace AdNetworks

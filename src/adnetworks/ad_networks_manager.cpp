#include "adnetworks/ad_networks_manager.h"

#include "adnetworks/ad_networks_helper.h"
#include "adnetworks/harbor_main_thread_dispatcher.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/time.h"

namespace AdNetworks {

AdNetworksManager::AdNetworksManager() : AdNetworksManager(AdvertisingSettings{}) {}

AdNetworksManager::AdNetworksManager(const AdvertisingSettings& settings)
    : _helper(std::make_unique<AdNetworksHelper>(*this)) {
  ApplySettings(settings);
}

AdNetworksManager::AdNetworksManager(const AdNetworksManager& other)
    : WexaKit::SingletonMono<AdNetworksManager>(other), _helper(std::make_unique<AdNetworksHelper>(*this)) {
  ApplySettings(other._settingsRecord);
}

AdNetworksManager::~AdNetworksManager() = default;

void AdNetworksManager::ApplySettings(const AdvertisingSettings& settings) {
  _settingsRecord = settings;
  googleAppId = settings.googleAppId;
  maxSdkKey = settings.maxSdkKey;
  autoInitialize = settings.autoInitialize;
  isShowBannerOverlay = settings.isShowBannerOverlay;
  isShowBannerOverlayAlways = settings.isShowBannerOverlayAlways;
  isMaxDebugging = settings.isMaxDebugging;
  _isNotReadyDebug = settings.isNotReadyDebug;
  _isLog = settings.isLog;
}

HarborMainThreadDispatcher* AdNetworksManager::mainThreadDispatcher() {
  if (_mainThreadDispatcher) return _mainThreadDispatcher.get();
  HarborMainThreadDispatcher* found = gameObject()->GetComponent<HarborMainThreadDispatcher>();
  if (!found) found = gameObject()->AddComponent<HarborMainThreadDispatcher>();
  _mainThreadDispatcher = found;
  return found;
}

void AdNetworksManager::SetBlockLoading(bool isBlocked) { _isNotReadyDebug = isBlocked; }

float AdNetworksManager::secondsAfterInit() const { return Time::time() - _initTime; }

MaxAdsBannerUnit* AdNetworksManager::GetBanner(const std::string&) const { return nullptr; }
MaxAdsInterstitialAdUnit* AdNetworksManager::GetInterstitial(const std::string&) const { return nullptr; }
MaxAdsRewardedAdUnit* AdNetworksManager::GetRewardedVideo(const std::string&) const { return nullptr; }
bool AdNetworksManager::RewardedVideoLoaded(const std::string&) const { return false; }
bool AdNetworksManager::IsRewardedVideoReady(const std::string&) const { return false; }

bool AdNetworksManager::AdsEnabled() const { return PlayerPrefs::GetInt(adsEnabledPrefKey, 1) == 1; }
void AdNetworksManager::SetAdsEnabled(bool enabled) { PlayerPrefs::SetInt(adsEnabledPrefKey, enabled ? 1 : 0); }
void AdNetworksManager::DisableAds() {
  SetAdsEnabled(false);
  HideBanner();
}

void AdNetworksManager::Initialize(bool GDPRConsent) { Initialize(settingsDefault, GDPRConsent); }
void AdNetworksManager::Initialize(std::shared_ptr<AdsSettings>, bool) {}
void AdNetworksManager::Reset() {}

void AdNetworksManager::ShowBanner(const std::string&, const std::string&, bool) {}
bool AdNetworksManager::IsBannerShowing() const { return false; }
void AdNetworksManager::HideBanner() {}
bool AdNetworksManager::IsShowingInterstitial() const { return false; }
bool AdNetworksManager::IsInterstitialLoaded(const std::string&) const { return false; }
void AdNetworksManager::ShowRewardedVideo(RewardCallback, const std::string&, bool, const std::string&, Action) {}
bool AdNetworksManager::IsShowingRewardedVideo() const { return false; }
void AdNetworksManager::TriggerPauseForAds() {}
void AdNetworksManager::SetBannerOverlay(bool) {}
bool AdNetworksManager::showBannerOverlayNow() const { return false; }
void AdNetworksManager::SetShowBannerOverlayNow(bool) {}

void AdNetworksManager::Log(const std::string& msg) {
  if (_isLogging) ::Log::Info("### [ADS]: " + msg);
}

void AdNetworksManager::AwakeSingleton() { _isLogging = _isLog; }
void AdNetworksManager::Start() {}

void AdNetworksManager::_ShowInterstitial(Action, const std::string&, bool) {}
void AdNetworksManager::OnMaxSdkInitialized(const AdMediationService::SdkConfiguration&) {}
void AdNetworksManager::SetUpPopupFor(const AdUnitDelayed&) {}

}  // namespace AdNetworks

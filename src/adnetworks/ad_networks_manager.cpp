/*
 * Turns the game's advertising requests into calls on the units held by AdsSettings, and starts
 * the service those units depend on. Initialize stores the settings and the consent flag and
 * starts two coroutines; the later one subscribes to the service's ready event, and
 * OnMaxSdkInitialized then marks the manager ready and initialises the units. The unit getters
 * test _isInitialized and _adsSettingsToUse, so a request has no unit to act on until that chain
 * has finished.
 */
#include "adnetworks/ad_networks_manager.h"

#include <utility>

#include "adnetworks/ad_networks_helper.h"
#include "adnetworks/ads_settings.h"
#include "adnetworks/ads_text.h"
#include "adnetworks/banner_overlay.h"
#include "adnetworks/harbor_main_thread_dispatcher.h"
#include "adnetworks/loading_screen_popup.h"
#include "adnetworks/placements.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/time.h"
#include "services/gdpr_consent.h"

namespace AdNetworks {

// ---- construction ----

AdNetworksManager::AdNetworksManager() : AdNetworksManager(AdvertisingSettings{}) {}

AdNetworksManager::AdNetworksManager(const AdvertisingSettings& settings)
    : _helper(std::make_unique<AdNetworksHelper>(*this)) {
  ApplySettings(settings);
}

// A copy gets its own helper bound to itself and a fresh AdsSettings, so settingsDefault is not
// shared. Run-time state such as _isInitialized and the subscriptions starts at its defaults, and
// the copy has to go through Initialize itself.
AdNetworksManager::AdNetworksManager(const AdNetworksManager& other)
    : WexaKit::SingletonMono<AdNetworksManager>(other), _helper(std::make_unique<AdNetworksHelper>(*this)) {
  ApplySettings(other._settingsRecord);
}

AdNetworksManager::~AdNetworksManager() = default;

void AdNetworksManager::ApplySettings(const AdvertisingSettings& settings) {
  // Kept whole because the copy constructor rebuilds a manager from this record and not from the
  // separate public fields, which may have changed since.
  _settingsRecord = settings;
  googleAppId = settings.googleAppId;
  maxSdkKey = settings.maxSdkKey;
  settingsDefault = std::make_shared<AdsSettings>(settings);
  autoInitialize = settings.autoInitialize;
  initializeOnConsent = settings.initializeOnConsent;
  isShowBannerOverlay = settings.isShowBannerOverlay;
  isShowBannerOverlayAlways = settings.isShowBannerOverlayAlways;
  isMaxDebugging = settings.isMaxDebugging;
  _isNotReadyDebug = settings.isNotReadyDebug;
  _isLog = settings.isLog;
}

// ---- life cycle ----

void AdNetworksManager::AwakeSingleton() {
  // _isLogging is static and starts as false, so it is set before the first Log call; otherwise
  // the line below would be dropped.
  _isLogging = _isLog;
  Log("Awake Adnetworks");
  if (autoInitialize && !_isInitialized) Initialize(settingsDefault, true);
  if (isShowBannerOverlay && isShowBannerOverlayAlways) SetShowBannerOverlayNow(true);
}

void AdNetworksManager::Start() {
  Placements::RetrievePlacements();
  // By the first frame every component of the scene exists, the consent one too.
  if (initializeOnConsent) ListenToConsent();
}

void AdNetworksManager::ListenToConsent() {
  GDPRConsent* consent = GDPRConsent::instance();
  if (!consent) return;
  _consent = consent;
  // A later answer runs Initialize again, which resets the settings in use and starts them anew
  // with the new flag.
  _consentToken = consent->OnAdsConsent.Add([this](bool answer) { Initialize(answer); });
  // An answer that came before this manager listened still counts.
  if (consent->_isConsentAdsSet()) Initialize(consent->_isConsentAds());
}

void AdNetworksManager::OnDestroy() {
  // _maxInitService is a plain pointer, so it is compared with the service found now before it is
  // used. The listener captures this manager and must not outlive it.
  if (_isMaxInitSubscribed && _maxInitService && _maxInitService == AdMediationService::Find())
    _maxInitService->sdkInitialized.Remove(_maxInitToken);
  _isMaxInitSubscribed = false;
  if (_consent && _consentToken) _consent->OnAdsConsent.Remove(_consentToken);
  _consentToken = 0;
  SingletonMono<AdNetworksManager>::OnDestroy();
}

void AdNetworksManager::Initialize(bool GDPRConsent) { Initialize(settingsDefault, GDPRConsent); }

void AdNetworksManager::Initialize(std::shared_ptr<AdsSettings> settings, bool GDPRConsent) {
  Log("INIT");
  std::string bannerId = settings ? settings->bannerUnits().adUnit()->identifier : std::string();
  Log("INIT   " + bannerId + "  " + BoolText(GDPRConsent));
  // Reset works on the old settings, so it has to run before the assignment. The by-value
  // parameter keeps the object alive if the same settings are passed again.
  if (_adsSettingsToUse) Reset();
  _adsSettingsToUse = std::move(settings);
  _gdprConcent = GDPRConsent;
  // The order rests on the frames each coroutine waits: for a call in frame 10 the consent flag
  // goes out in frame 11 and InitializeSdk follows in frame 13, so the service has the consent
  // before it starts.
  StartCoroutine(_SetConsent());
  StartCoroutine(_Init());
}

Routine AdNetworksManager::_SetConsent() {
  co_await NextFrame();
  Log("INIT set consent");
  if (AdMediationService* service = AdMediationService::Find()) service->SetHasUserConsent(_gdprConcent);
}

Routine AdNetworksManager::_Init() {
  co_await NextFrame();
  co_await NextFrame();
  co_await NextFrame();
  Log("INIT 1");
  AdMediationService* service = AdMediationService::Find();
  // Subscribed once per manager, however often Initialize runs, so one ready report gives one call
  // of OnMaxSdkInitialized. It comes before InitializeSdk so that the report cannot be missed.
  if (!_isMaxInitSubscribed && service) {
    Log("INIT sub to max init event");
    _maxInitService = service;
    _maxInitToken =
        service->sdkInitialized.Add([this](const AdMediationService::SdkConfiguration& configuration) {
          OnMaxSdkInitialized(configuration);
        });
    _isMaxInitSubscribed = true;
    Log("INIT 2");
  }
  Log("INIT max init sdk");
  if (service) service->InitializeSdk();
}

void AdNetworksManager::OnMaxSdkInitialized(const AdMediationService::SdkConfiguration& configuration) {
  Log(std::string("MaxSdk initialized! Consent: ") +
      ConsentDialogStateName(configuration.consentDialogState) + " Init AdUnits!");
  // The delay runs on this manager: it ends with it.
  _helper->ActionDelayed(
      [this] {
        // Set before the units are initialised, because the unit getters return nullptr without it
        // and a unit may ask for the default unit of its kind while it starts.
        _isInitialized = true;
        _initTime = Time::time();
        if (isMaxDebugging)
          if (AdMediationService* service = AdMediationService::Find()) service->ShowMediationDebugger();
        Log("AdUnits Inited!");
        // A second ready report renews _initTime but skips units already initialised. Settings are
        // compared by address, and Reset clears _initializedSettings so that the same object can
        // be initialised again after a new consent answer.
        if (_adsSettingsToUse && _initializedSettings != _adsSettingsToUse.get()) {
          _initializedSettings = _adsSettingsToUse.get();
          _adsSettingsToUse->Initialize(_gdprConcent, this);
        }
      },
      0.1f);
}

Routine AdNetworksManager::WaitForInit(Action action) {
  Log("Waiting for init");
  while (!_isInitialized) co_await NextFrame();
  if (action) action();
}

void AdNetworksManager::Reset() {
  Log("Reset");
  // Hiding comes first because HideBanner finds the units through _adsSettingsToUse.
  HideBanner();
  if (_adsSettingsToUse) _adsSettingsToUse->Dispose();
  if (_initializedSettings == _adsSettingsToUse.get()) _initializedSettings = nullptr;
  _adsSettingsToUse = nullptr;
}

// ---- state ----

HarborMainThreadDispatcher* AdNetworksManager::mainThreadDispatcher() {
  if (_mainThreadDispatcher) return _mainThreadDispatcher.get();
  HarborMainThreadDispatcher* found = gameObject()->GetComponent<HarborMainThreadDispatcher>();
  if (!found) found = gameObject()->AddComponent<HarborMainThreadDispatcher>();
  _mainThreadDispatcher = found;
  return found;
}

void AdNetworksManager::SetBlockLoading(bool isBlocked) {
  _isNotReadyDebug = isBlocked;
  if (_adsSettingsToUse) _adsSettingsToUse->SetNotReadyDebug(isBlocked);
}

// Before initialisation _initTime is 0, so this returns the whole game time: at 12.5 s it gives
// 12.5, not 0.
float AdNetworksManager::secondsAfterInit() const { return Time::time() - _initTime; }

MaxAdsBannerUnit* AdNetworksManager::GetBanner(const std::string& name) const {
  // Both tests are needed: Reset empties _adsSettingsToUse but leaves _isInitialized as it was.
  if (!_isInitialized || !_adsSettingsToUse) return nullptr;
  return _adsSettingsToUse->bannerUnits().GetAdUnit(name);
}

MaxAdsInterstitialAdUnit* AdNetworksManager::GetInterstitial(const std::string& name) const {
  if (!_isInitialized || !_adsSettingsToUse) return nullptr;
  return _adsSettingsToUse->interstitialUnits().GetAdUnit(name);
}

MaxAdsRewardedAdUnit* AdNetworksManager::GetRewardedVideo(const std::string& name) const {
  if (!_isInitialized || !_adsSettingsToUse) return nullptr;
  return _adsSettingsToUse->rewardedVideoUnits().GetAdUnit(name);
}

bool AdNetworksManager::RewardedVideoLoaded(const std::string& name) const {
  MaxAdsRewardedAdUnit* unit = GetRewardedVideo(name);
  return unit && unit->IsLoaded();
}

bool AdNetworksManager::IsRewardedVideoReady(const std::string& identifier) const {
  return RewardedVideoLoaded(identifier);
}

// Only a stored 1 means enabled, so 0 and 2 both turn ads off.
bool AdNetworksManager::AdsEnabled() const { return PlayerPrefs::GetInt(adsEnabledPrefKey, 1) == 1; }

void AdNetworksManager::SetAdsEnabled(bool enabled) {
  PlayerPrefs::SetInt(adsEnabledPrefKey, enabled ? 1 : 0);
}

void AdNetworksManager::DisableAds() {
  SetAdsEnabled(false);
  HideBanner();
}

// ---- banners ----

void AdNetworksManager::ShowBanner(const std::string& unitName, const std::string& placement, bool isForced) {
  Log("Show Banner (s) " + unitName + " " + placement + " " + FloatText(Time::time()));
  if (!_isInitialized) {
    // The strings are captured by value because the caller's references may be gone when the wait
    // ends. The replay goes through the whole method again, so ads disabled in the meantime still
    // stop the banner.
    StartCoroutine(WaitForInit([this, unitName, placement, isForced] {
      Log("Show Banner after waitInit ");
      ShowBanner(unitName, placement, isForced);
    }));
    return;
  }
  if (!AdsEnabled()) {
    Log("#ADS: Calling banner but ads are not enabled");
    return;
  }
  if (MaxAdsBannerUnit* unit = GetBanner(unitName)) unit->Show(isForced);
}

bool AdNetworksManager::IsBannerShowing() const {
  if (!_isInitialized || !_adsSettingsToUse) return false;
  return _adsSettingsToUse->bannerUnits().isShowing();
}

void AdNetworksManager::HideBanner() {
  Log("Hide Banner ? " + BoolText(_isInitialized));
  if (!_isInitialized) return;
  if (_adsSettingsToUse) {
    AdUnitsBanners& banners = _adsSettingsToUse->bannerUnits();
    banners.adUnit()->Hide();
    for (const auto& unit : banners.adUnitsCustom()) unit->Hide();
  }
  if (isShowBannerOverlay && !isShowBannerOverlayAlways) SetShowBannerOverlayNow(false);
}

void AdNetworksManager::SetBannerOverlay(bool isBannerShowing) {
  if (isShowBannerOverlay) SetShowBannerOverlayNow(isBannerShowing);
}

bool AdNetworksManager::showBannerOverlayNow() const {
  return _bannerOverlay && _bannerOverlay->activeInHierarchy();
}

void AdNetworksManager::SetShowBannerOverlayNow(bool isOn) {
  // Made on the first call, even one with isOn false, and reused after that.
  if (!_bannerOverlay) {
    GameObject* overlay = GameObject::Create("BannerOverlay");
    overlay->transform()->SetParent(transform(), false);
    overlay->AddComponent<BannerOverlay>();
    _bannerOverlay = overlay;
  }
  _bannerOverlay->SetActive(isOn);
}

// ---- interstitials and rewarded videos ----

void AdNetworksManager::SetUpPopupFor(const AdUnitDelayed& unit) {
  // The popup is shared between units, so it takes on this unit's values before the show. Without
  // a popup in the scene the ad is still requested.
  LoadingScreenPopup* popup = LoadingScreenPopup::instance();
  if (!popup) return;
  popup->SetAdsBreak(unit._isShowAdsBreakPopup);
  popup->SetTimings(unit.adsBreakingTimingsCurrent());
}

void AdNetworksManager::_ShowInterstitial(Action onAdClosed, const std::string& identifier, bool isForced) {
  Log("Show Interstitial ...");
  if (!AdsEnabled()) {
    Log("NoAds");
    return;
  }
  if (!_isInitialized) {
    Log("Not initialized!");
    return;
  }
  if (IsShowingRewardedVideo()) {
    Log("Not showing interstitial! (Rewarded is showing now!)");
    return;
  }
  MaxAdsInterstitialAdUnit* unit = GetInterstitial(identifier);
  if (!unit) return;
  SetUpPopupFor(*unit);
  unit->Show(std::move(onAdClosed), isForced, false);
}

bool AdNetworksManager::IsShowingInterstitial() const {
  if (!_isInitialized || !_adsSettingsToUse) return false;
  return _adsSettingsToUse->interstitialUnits().isShowing();
}

bool AdNetworksManager::IsInterstitialLoaded(const std::string& identifier) const {
  MaxAdsInterstitialAdUnit* unit = GetInterstitial(identifier);
  // Looks at the unit's own status. AdUnit::IsLoaded would pass the question to the default unit
  // when the identifier is empty; this does not.
  return unit && !unit->isNotReadyDebug && unit->storedLoadStatus() == AdUnit::LoadStatus::loaded;
}

void AdNetworksManager::ShowRewardedVideo(RewardCallback onRewardVideoWatched, const std::string& identifier,
                                          bool isForced, const std::string&, Action onShowingError) {
  Log("Show RewardedVideo...");
  if (!_isInitialized) return;
  MaxAdsRewardedAdUnit* unit = GetRewardedVideo(identifier);
  if (!unit) return;
  SetUpPopupFor(*unit);
  // Handed over before Show, so the callback is in place if the display fails at once.
  unit->SetOnErrorCallback(std::move(onShowingError));
  unit->Show(std::move(onRewardVideoWatched), isForced);
}

bool AdNetworksManager::IsShowingRewardedVideo() const {
  return _adsSettingsToUse && _adsSettingsToUse->rewardedVideoUnits().isShowing();
}

void AdNetworksManager::TriggerPauseForAds() {
  Log("Trigger paause for ads");
  if (onPauseForAds.listenerCount() > 0) {
    Log("Triggered paause for ads OK");
    onPauseForAds.Invoke();
  }
}

void AdNetworksManager::Log(const std::string& msg) {
  // The leading :: reaches the engine's Log; without it the name would mean this method. The
  // switch is static, so calls work without a manager instance.
  if (_isLogging) ::Log::Info("### [ADS]: " + msg);
}

}  // namespace AdNetworks

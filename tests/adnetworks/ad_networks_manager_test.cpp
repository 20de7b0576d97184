// The advertising manager: its start-up frames and waits, the requests it
// refuses and how, the ads-enabled flag, banners asked for before the
// service is ready, the overlay switch, the log switch and a second start
// with the consent answer.
#include "adnetworks/ad_networks_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "adnetworks/ad_networks_helper.h"
#include "adnetworks/ads_settings.h"
#include "adnetworks/max_ads_interstitial_ad_unit.h"
#include "adnetworks/max_ads_rewarded_ad_unit.h"
#include "ads_fixture.h"
#include "services/gdpr_consent.h"

namespace ads_test {
namespace {

using Call = ScriptedAdMediationService::Call;

// Adds a restart step to the shared advertising fixture, for the tests that start the manager a
// second time while its units already hold some state.
class ManagerTest : public AdsTest {
 protected:
  /// A second start (the consent answer): units disposed, then initialised again.
  void Restart(AdNetworksManager& manager, const std::function<void()>& whileDisposed = {}) {
    // No frame passes between this call and the callback, so whatever the callback fires reaches
    // the units while they are disposed and not yet initialised again.
    manager.Initialize(true);
    if (whileDisposed) whileDisposed();
    // The start takes three frames: the consent flag goes out in the first and InitializeSdk in
    // the third. The service must report ready after that, because the manager has to be listening
    // by then.
    world.RunFrames(3);
    ServiceReady();
  }
};

TEST_F(ManagerTest, StartUpPassesConsentThenStartsTheServiceThenInitialisesTheUnits) {
  AdNetworksManager* manager = PlaceManager(BasicSettings());
  // No frame has run yet, so placing the manager writes its log lines but leaves the service
  // untouched.
  EXPECT_EQ(AdsLines(), (std::vector<std::string>{"Awake Adnetworks", "INIT", "INIT   banner-main  True"}));
  EXPECT_TRUE(service.calls().empty());

  world.RunFrames(1);
  EXPECT_EQ(service.calls(), (std::vector<Call>{{"SetHasUserConsent", "", "True"}}));
  // The second frame adds no call. Consent has to reach the service before InitializeSdk, and this
  // pins the gap between the two.
  world.RunFrames(1);
  EXPECT_EQ(service.calls().size(), 1u);
  world.RunFrames(1);
  EXPECT_EQ(service.calls().back(), (Call{"InitializeSdk", "", ""}));
  EXPECT_TRUE(Logged("INIT sub to max init event"));

  service.ClearCalls();
  service.sdkInitialized.Invoke({AdMediationService::ConsentDialogState::Applies});
  EXPECT_TRUE(Logged("MaxSdk initialized! Consent: Applies Init AdUnits!"));
  // The units start about 0.1 s after the service reports ready: at 0.09 s the manager still hands
  // out no unit, and one frame later it is initialised.
  RunSeconds(0.09);
  EXPECT_FALSE(manager->IsInitialized());
  EXPECT_EQ(manager->GetRewardedVideo(""), nullptr);
  world.RunFrames(1);
  ASSERT_TRUE(manager->IsInitialized());
  EXPECT_TRUE(Logged("AdUnits Inited!"));
  // The rewarded unit asks at once; everything else waits the service's first second.
  EXPECT_EQ(service.calls(), (std::vector<Call>{{"LoadRewardedAd", "rewarded-main", ""}}));
  RunSeconds(1);
  EXPECT_EQ(service.CountOf("CreateBanner"), 1);
  EXPECT_EQ(service.CountOf("LoadInterstitial"), 1);
  // The calls were last cleared before the service reported ready, so this counts the rewarded
  // unit's immediate request plus a second one made within the following second.
  EXPECT_EQ(service.CountOf("LoadRewardedAd"), 2);
}

TEST_F(ManagerTest, RequestsBeforeTheServiceIsReadyAreDropped) {
  AdNetworksManager* manager = PlaceManager(BasicSettings());
  int heard = 0;
  manager->ShowRewardedVideo([&](bool) { ++heard; });
  manager->ShowInterstitial();
  EXPECT_TRUE(Logged("Show RewardedVideo..."));
  EXPECT_TRUE(Logged("Not initialized!"));
  // Fired before any start-up frame has run, when the manager has not yet subscribed to this
  // event, so the report is lost and the manager stays uninitialised.
  service.sdkInitialized.Invoke({});
  world.RunFrames(3);
  // Far longer than the 90 s a rewarded unit may wait for an ad, so a request that had been kept
  // rather than dropped would have shown up. The callback isn't told of the refusal either: it is
  // not even called with false.
  RunSeconds(200);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(service.CountOf("ShowRewardedAd"), 0);
  EXPECT_FALSE(manager->IsRewardedVideoReady(""));
  // Once the manager has heard the service is ready, a request of its own
  // is shown.
  service.sdkInitialized.Invoke({});
  RunSeconds(0.1);
  ASSERT_TRUE(manager->IsInitialized());
  service.rewardedLoaded.Invoke("rewarded-main");
  manager->ShowRewardedVideo([&](bool) { ++heard; });
  EXPECT_EQ(service.CountOf("ShowRewardedAd"), 1);
}

TEST_F(ManagerTest, DisablingAdsHidesBannersAndStopsInterstitialsButNotRewardedVideos) {
  AdNetworksManager* manager = StartAds();
  RunSeconds(1);
  service.bannerLoaded.Invoke("banner-main");
  service.rewardedLoaded.Invoke("rewarded-main");
  manager->ShowBanner();
  ASSERT_EQ(service.CountOf("ShowBanner"), 1);

  manager->DisableAds();
  // The default of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("HARBOR_ADS_ENABLED", -1), 0);
  EXPECT_EQ(service.CountOf("HideBanner"), 1);
  EXPECT_FALSE(manager->IsBannerShowing());
  manager->ShowInterstitial();
  EXPECT_TRUE(Logged("NoAds"));
  manager->ShowBanner();
  EXPECT_TRUE(Logged("#ADS: Calling banner but ads are not enabled"));
  // The rewarded ad loaded before the switch is still ready afterwards; disabling ads neither
  // discards it nor blocks its showing.
  EXPECT_TRUE(manager->IsRewardedVideoReady(""));
  manager->ShowRewardedVideo([](bool) {});
  EXPECT_EQ(service.CountOf("ShowRewardedAd"), 1);
}

TEST_F(ManagerTest, AnInterstitialIsNotShownOverARewardedVideo) {
  AdNetworksManager* manager = StartAds();
  service.rewardedLoaded.Invoke("rewarded-main");
  // The interstitial is loaded too, so a missing ad can't be the reason it is not shown.
  service.interstitialLoaded.Invoke("inter-main");
  manager->ShowRewardedVideo([](bool) {});
  ASSERT_TRUE(manager->IsShowingRewardedVideo());
  manager->ShowInterstitial();
  EXPECT_TRUE(Logged("Not showing interstitial! (Rewarded is showing now!)"));
  EXPECT_EQ(service.CountOf("ShowInterstitial"), 0);
}

TEST_F(ManagerTest, ABannerAskedForBeforeTheServiceIsReadyShowsOnceAfterIt) {
  AdNetworksManager* manager = PlaceManager(BasicSettings());
  manager->ShowBanner("", "menu", true);
  EXPECT_TRUE(Logged("Waiting for init"));
  world.RunFrames(3);
  service.sdkInitialized.Invoke({});
  // Long enough for the 0.1 s start of the units, after which the held banner request is taken up.
  // The banner itself is created later, once the service's first second is over, and shows after
  // it has loaded.
  RunSeconds(0.2);
  EXPECT_TRUE(Logged("Show Banner after waitInit "));
  RunSeconds(1);
  ASSERT_EQ(service.CountOf("CreateBanner"), 1);
  service.bannerLoaded.Invoke("banner-main");
  world.RunFrames(3);
  EXPECT_EQ(service.CountOf("ShowBanner"), 1);
  EXPECT_TRUE(manager->IsBannerShowing());
  // Extra time to prove that the held request is used up: a request still pending would raise the
  // count above one.
  RunSeconds(5);
  EXPECT_EQ(service.CountOf("ShowBanner"), 1);
}

TEST_F(ManagerTest, TheOverlayStaysOnWhenAlwaysIsSetAndFollowsTheBannerOtherwise) {
  AdvertisingSettings always = BasicSettings();
  always.isShowBannerOverlay = true;
  always.isShowBannerOverlayAlways = true;
  AdNetworksManager* manager = StartAds(always);
  // No banner has been loaded or shown at this point, so the overlay's state comes from the
  // setting alone.
  EXPECT_TRUE(manager->showBannerOverlayNow());
  manager->HideBanner();
  EXPECT_TRUE(manager->showBannerOverlayNow());
}

TEST_F(ManagerTest, TheOverlayFollowsTheBannerWhenNotAlwaysOn) {
  AdvertisingSettings following = BasicSettings();
  following.isShowBannerOverlay = true;
  following.isShowBannerOverlayAlways = false;
  AdNetworksManager* manager = StartAds(following);
  EXPECT_FALSE(manager->showBannerOverlayNow());
  // The banner is created about a second after the start, so its loaded event is fired after that.
  RunSeconds(1);
  service.bannerLoaded.Invoke("banner-main");
  manager->ShowBanner();
  EXPECT_TRUE(manager->showBannerOverlayNow());
  manager->HideBanner();
  EXPECT_FALSE(manager->showBannerOverlayNow());
}

TEST_F(ManagerTest, WithTheLogSwitchOffNoAdvertisingLineIsWritten) {
  AdvertisingSettings quiet = BasicSettings();
  quiet.isLog = false;
  AdNetworksManager* manager = StartAds(quiet);
  manager->ShowInterstitial();
  manager->ShowRewardedVideo([](bool) {});
  // Covers the whole start-up as well as the two requests, since the switch was already off in the
  // settings the manager was placed with.
  EXPECT_TRUE(AdsLines().empty());
  // Switched on, the same requests are written.
  AdNetworksManager::SetLogging(true);
  manager->ShowInterstitial();
  manager->ShowRewardedVideo([](bool) {});
  EXPECT_FALSE(AdsLines().empty());
}

TEST_F(ManagerTest, TheConsentAnswerRestartsWithItsFlagAndTheUnitsStartOnce) {
  AdNetworksManager* manager = StartAds();
  // From here on the counts belong to the second start alone.
  service.ClearCalls();
  manager->Initialize(false);
  EXPECT_TRUE(Logged("Reset"));
  world.RunFrames(3);
  EXPECT_EQ(service.CallsOf("SetHasUserConsent"), (std::vector<Call>{{"SetHasUserConsent", "", "False"}}));
  EXPECT_EQ(service.CountOf("InitializeSdk"), 1);
  EXPECT_EQ(service.sdkInitialized.listenerCount(), 1u);  // the manager, once; the disposed unit let go

  // The service may report ready more than once: the units start once.
  service.sdkInitialized.Invoke({});
  RunSeconds(0.2);
  service.sdkInitialized.Invoke({});
  RunSeconds(0.2);
  // With the log emptied, one loaded event must give exactly these three lines. Units initialised
  // twice would have subscribed twice and written them twice.
  log.Clear();
  service.rewardedLoaded.Invoke("rewarded-main");
  EXPECT_EQ(AdsLines(),
            (std::vector<std::string>{"rewarded : OnRewardedAdLoadedEvent", "rewarded : Loaded loading",
                                      "rewarded : Status changed: loaded"}));
  EXPECT_FALSE(manager->GetRewardedVideo("")->GDPRConsent());
}

TEST_F(ManagerTest, ServiceRequestsWaitASecondRightAfterInitialisationAndHardlyAnyLater) {
  AdNetworksManager* manager = StartAds();
  int ran = 0;
  RunSeconds(0.5);
  manager->helper().ActionDelayedMaxDepends([&] { ++ran; });
  // The second is counted from the request, not from the start: 0.95 s after the request, 1.45 s
  // after the start, the action has still not run, and at 1.05 s it has.
  RunSeconds(0.95);
  EXPECT_EQ(ran, 0);
  RunSeconds(0.1);
  EXPECT_EQ(ran, 1);
  RunSeconds(1.5);
  // About 3 s after the start the long delay no longer applies, and a single frame is enough.
  manager->helper().ActionDelayedMaxDepends([&] { ++ran; });
  world.RunFrames(1);
  EXPECT_EQ(ran, 2);
}

TEST_F(ManagerTest, WaitingForTheConnectionRunsAtOnceWhenOnline) {
  AdNetworksManager* manager = StartAds();
  int ran = 0;
  manager->helper().WaitInternetConnection([&] { ++ran; });
  // No frame runs in between, so the action was called inside WaitInternetConnection itself and
  // not from a routine.
  EXPECT_EQ(ran, 1);
}

TEST_F(ManagerTest, UnitsByNameFallBackToTheDefaultAndTheFirstOfTwinNamesWins) {
  AdvertisingSettings settings = BasicSettings();
  InterstitialUnitSettings first, second;
  first.name = second.name = "levelEnd";
  first.identifier = "inter-first";
  second.identifier = "inter-second";
  settings.interstitials.customUnits = {first, second};
  AdNetworksManager* manager = StartAds(settings);
  EXPECT_EQ(manager->GetInterstitial("levelEnd")->identifier, "inter-first");
  EXPECT_EQ(manager->GetInterstitial("unknown")->identifier, "inter-main");
  EXPECT_EQ(manager->GetInterstitial("")->identifier, "inter-main");
}

}  // namespace
}  // namespace ads_test

namespace ads_test {
namespace {

TEST_F(ManagerTest, WiredToTheConsentAnswerTheManagerStartsWithTheAnswersFlag) {
  AdvertisingSettings settings = BasicSettings();
  settings.autoInitialize = false;
  settings.initializeOnConsent = true;
  GDPRConsent* consent = GameObject::Create("GDPRConsent")->AddComponent<GDPRConsent>();
  AdNetworksManager* manager = PlaceManager(settings);
  world.RunFrames(5);
  EXPECT_TRUE(service.calls().empty());
  // Raises the event directly instead of going through submitUserConsentAds, so the component
  // records no answer and the flag can come only from the event's argument.
  consent->OnAdsConsent.Invoke(false);
  world.RunFrames(3);
  EXPECT_EQ(service.calls(), (std::vector<ScriptedAdMediationService::Call>{
                                 {"SetHasUserConsent", "", "False"}, {"InitializeSdk", "", ""}}));
  service.sdkInitialized.Invoke({});
  RunSeconds(0.1);
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_FALSE(manager->GetInterstitial("")->GDPRConsent());
}

TEST_F(ManagerTest, ARestartDuringALoadLetsTheUnitsLoadAgain) {
  struct Case {
    const char* kind;
    const char* loadCall;
    // A pointer to member, so the same steps can fire each kind's own loaded event on the scripted
    // service.
    Event<const std::string&> ScriptedAdMediationService::*loaded;
    const char* identifier;
    // The lambdas below spell out AdUnit* as their return type because a lambda converts to this
    // pointer type only when the return types match exactly.
    AdUnit* (*unit)(AdNetworksManager&);
  };
  const Case cases[] = {
      {"interstitial", "LoadInterstitial", &ScriptedAdMediationService::interstitialLoaded, "inter-main",
       [](AdNetworksManager& m) -> AdUnit* { return m.GetInterstitial(""); }},
      {"rewarded", "LoadRewardedAd", &ScriptedAdMediationService::rewardedLoaded, "rewarded-main",
       [](AdNetworksManager& m) -> AdUnit* { return m.GetRewardedVideo(""); }},
  };
  AdNetworksManager* manager = StartAds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    RunSeconds(2);  // the service is asked a second after the start
    // The case depends on a load in flight. The second round still has one, because the first
    // round fired only the interstitial's loaded event.
    ASSERT_EQ(c.unit(*manager)->storedLoadStatus(), AdUnit::LoadStatus::loading);
    const int asked = service.CountOf(c.loadCall);
    ASSERT_GT(asked, 0);
    // The answer to the load in flight comes while the units have no owner: nobody hears it.
    Restart(*manager, [&] { (service.*c.loaded).Invoke(c.identifier); });
    RunSeconds(2);
    EXPECT_GT(service.CountOf(c.loadCall), asked) << "the new start asks for an ad again";
    EXPECT_FALSE(Logged(std::string(c.kind) + " : Already loading"));
    (service.*c.loaded).Invoke(c.identifier);
    // The same event that went unheard during the restart now marks the unit loaded, which shows
    // that it is subscribed again.
    EXPECT_TRUE(c.unit(*manager)->IsLoaded());
  }
}

TEST_F(ManagerTest, ARestartDuringTheForcedWaitLeavesTheRewardedUnitFreeToShow) {
  AdNetworksManager* manager = StartAds();
  std::vector<bool> results;
  auto request = [&] { manager->ShowRewardedVideo([&](bool rewarded) { results.push_back(rewarded); }); };
  request();  // not loaded: the unit waits up to 90 s
  ASSERT_TRUE(manager->GetRewardedVideo("")->isWaitForShowing());
  Restart(*manager);
  // Had the waiting mark outlived the restart, the next request would be skipped as a duplicate.
  EXPECT_FALSE(manager->GetRewardedVideo("")->isWaitForShowing());
  service.rewardedLoaded.Invoke("rewarded-main");
  request();
  EXPECT_FALSE(Logged("rewarded : Show skip, cuz unit already waiting for showing!"));
  ASSERT_EQ(service.CountOf("ShowRewardedAd"), 1);
  service.rewardReceived.Invoke("rewarded-main", {"coins", 1});
  service.rewardedHidden.Invoke("rewarded-main");
  // A single result for two requests: the one cut off by the restart never gets an answer, and the
  // later one reports its reward.
  EXPECT_EQ(results, std::vector<bool>{true});
}

}  // namespace
}  // namespace ads_test

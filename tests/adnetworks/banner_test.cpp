// Banners: one banner view per identifier, re-created after a failed load;
// showing on load; a hide that withdraws a forced show still waiting.
#include <gtest/gtest.h>

#include "adnetworks/max_ads_banner_unit.h"
#include "ads_fixture.h"

namespace ads_test {
namespace {

using Call = ScriptedAdMediationService::Call;

// Drives the manager's default banner from both sides: the tests ask the manager to show or hide
// it, raise the scripted service's events, and then compare the calls the service recorded with
// the unit's status. StartAds returns as soon as the manager is initialised, before the banner
// view need exist, so tests that depend on the view let a second pass first. A show that waits for
// its load is carried out in a later frame, which is why frames are run after the loaded event.
class BannerTest : public AdsTest {
 protected:
  MaxAdsBannerUnit* unit(AdNetworksManager* manager) { return manager->GetBanner(""); }
};

TEST_F(BannerTest, AFailedLoadDestroysTheOldViewBeforeCreatingANewOne) {
  AdvertisingSettings settings = BasicSettings();
  settings.banners.defaultUnit.adPosition = BannerPosition::Top;
  AdNetworksManager* manager = StartAds(settings);
  RunSeconds(1);
  ASSERT_EQ(service.CallsOf("CreateBanner"),
            (std::vector<Call>{{"CreateBanner", "banner-main", "TopCenter"}}));
  std::vector<AdUnit::LoadStatus> statuses;
  unit(manager)->onStatusChanged.Add([&](AdUnit::LoadStatus s) { statuses.push_back(s); });
  // Forgets the first CreateBanner, so the last comparison holds just the destroy and the
  // re-create, in that order.
  service.ClearCalls();

  service.bannerLoadFailed.Invoke("banner-main", 204);
  // Covers the five-second retry delay. On its way back to loading the unit passes through none,
  // which the recorded statuses show.
  RunSeconds(5.1);
  EXPECT_EQ(statuses,
            (std::vector{AdUnit::LoadStatus::failed, AdUnit::LoadStatus::none, AdUnit::LoadStatus::loading}));
  EXPECT_EQ(service.calls(), (std::vector<Call>{{"DestroyBanner", "banner-main", ""},
                                                {"CreateBanner", "banner-main", "TopCenter"}}));
}

TEST_F(BannerTest, ABannerSetToShowOnLoadShowsWithThePlacementOnceLoaded) {
  AdvertisingSettings settings = BasicSettings();
  settings.banners.defaultUnit.isShowOnLoad = true;
  AdNetworksManager* manager = StartAds(settings);
  EXPECT_TRUE(Logged("banner : Show banner on load"));
  // The placement has to be fetched before the banner loads, since loading sets off the waiting
  // show, which hands main_screen to the service.
  FetchRemote({{"max_placement", "main_screen"}});
  RunSeconds(1);
  service.bannerLoaded.Invoke("banner-main");
  world.RunFrames(1);
  EXPECT_EQ(service.CallsOf("SetBannerPlacement"),
            (std::vector<Call>{{"SetBannerPlacement", "banner-main", "main_screen"}}));
  EXPECT_EQ(service.CountOf("ShowBanner"), 1);
  EXPECT_TRUE(manager->IsBannerShowing());

  manager->HideBanner();
  // A hidden banner goes back to loaded and can be shown again, unlike a closed interstitial,
  // which has to load anew.
  EXPECT_EQ(unit(manager)->storedLoadStatus(), AdUnit::LoadStatus::loaded);
  EXPECT_EQ(service.CountOf("HideBanner"), 1);
}

TEST_F(BannerTest, ABannerHiddenWhileItsForcedShowWaitsIsNotShownWhenItLoads) {
  AdNetworksManager* manager = StartAds();
  manager->ShowBanner("", "", true);
  ASSERT_TRUE(unit(manager)->isWaitForShowing());
  // Stays below the 90 s limit of a forced wait, so it is the hide that ends this one and not the
  // timeout.
  RunSeconds(30);
  manager->HideBanner();
  service.bannerLoaded.Invoke("banner-main");
  // Gives the dismissed show the frames in which it would have been replayed.
  world.RunFrames(2);
  EXPECT_TRUE(Logged("banner : Show dismissed!"));
  EXPECT_EQ(service.CountOf("ShowBanner"), 0);
  EXPECT_FALSE(manager->IsBannerShowing());
}

TEST_F(BannerTest, ClicksCountInMemoryAndInTheStore) {
  AdNetworksManager* manager = StartAds();
  service.bannerClicked.Invoke("banner-main");
  // A click on another identifier reaches the same listener and must not be counted, so both
  // counters stay at 1.
  service.bannerClicked.Invoke("banner-other");
  EXPECT_EQ(unit(manager)->counterClick(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("c_banner__click"), 1);
  EXPECT_TRUE(Logged("banner : click++  1"));
}

TEST_F(BannerTest, ABannerWithoutIdentifierStaysSilent) {
  AdvertisingSettings settings = BasicSettings();
  settings.banners.defaultUnit.identifier.clear();
  AdNetworksManager* manager = StartAds(settings);
  RunSeconds(2);
  EXPECT_EQ(service.CountOf("CreateBanner"), 0);
  EXPECT_FALSE(unit(manager)->isInitialized);
  manager->ShowBanner();
  EXPECT_EQ(service.CountOf("ShowBanner"), 0);
}

TEST_F(BannerTest, DisposalDestroysTheBannerViewAndLetsGoOfTheService) {
  AdNetworksManager* manager = StartAds();
  RunSeconds(1);
  service.bannerLoaded.Invoke("banner-main");
  // Reset has to detach the unit from the service as well, or later events would still reach a
  // disposed unit.
  manager->Reset();
  EXPECT_EQ(service.CountOf("DestroyBanner"), 1);
  EXPECT_EQ(service.bannerLoaded.listenerCount(), 0u);

  // Started again (the consent answer), the banner gets a new view.
  manager->Initialize(true);
  // Repeats the start-up steps of StartAds by hand, because the manager is already placed. The 1.2
  // s cover the short delay after the ready report and the second allowed for creating the view.
  world.RunFrames(3);
  service.sdkInitialized.Invoke({});
  RunSeconds(1.2);
  // One view from before the reset and one from after it.
  EXPECT_EQ(service.CountOf("CreateBanner"), 2);
}

}  // namespace
}  // namespace ads_test

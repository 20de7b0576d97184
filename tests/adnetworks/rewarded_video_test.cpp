// Rewarded videos through the manager and the scripted service: the result
// reaches the requester at most once, true only for a reward granted before
// the video was hidden, and never in the cases where the request ends
// without an outcome.
#include <gtest/gtest.h>

#include "adnetworks/loading_screen_popup.h"
#include "adnetworks/max_ads_rewarded_ad_unit.h"
#include "ads_fixture.h"

namespace ads_test {
namespace {

// Plays the ad service's part event by event and checks what the requester hears. StartLoaded
// starts the manager and reports the default unit as loaded; Request then asks for a video and
// collects the answers in `results`. From there a test sends displayed, reward, hidden or failed
// events in the order it wants to examine. After a video has ended, another loaded event is needed
// before the next one can be shown.
class RewardedVideoTest : public AdsTest {
 protected:
  /// Started, the default rewarded unit loaded.
  void StartLoaded(const AdvertisingSettings& settings = BasicSettings()) {
    manager = StartAds(settings);
    service.rewardedLoaded.Invoke("rewarded-main");
  }
  /// Asks for a video; results land in `results`.
  void Request(const std::string& unitName = "") {
    manager->ShowRewardedVideo([this](bool rewarded) { results.push_back(rewarded); }, unitName);
  }
  // An empty name picks the default unit, the one whose events carry "rewarded-main".
  MaxAdsRewardedAdUnit* unit() { return manager->GetRewardedVideo(""); }

  AdNetworksManager* manager = nullptr;
  // The number of entries matters as much as their values: a second callback would add one, and a
  // request without an answer leaves the list empty.
  std::vector<bool> results;
};

TEST_F(RewardedVideoTest, ARewardGrantedBeforeTheHideReportsTrueOnce) {
  StartLoaded();
  Request();
  ASSERT_EQ(service.CallsOf("ShowRewardedAd"),
            (std::vector<ScriptedAdMediationService::Call>{
                {"ShowRewardedAd", "rewarded-main", "max_placement_invalid"}}));
  service.rewardedDisplayed.Invoke("rewarded-main");
  // Already 1 before any reward event: this counter goes up when the video is displayed, not when
  // the reward is granted.
  EXPECT_EQ(unit()->counterReward(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("c_rewarded__rew"), 1);
  service.rewardReceived.Invoke("rewarded-main", {"coins", 1});
  service.rewardedHidden.Invoke("rewarded-main");
  service.rewardedHidden.Invoke("rewarded-main");  // a service that repeats itself pays nothing more
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(unit()->storedLoadStatus(), AdUnit::LoadStatus::loading);  // the next one loads at once
}

TEST_F(RewardedVideoTest, AVideoHiddenWithoutARewardReportsFalse) {
  StartLoaded();
  Request();
  service.rewardedDisplayed.Invoke("rewarded-main");
  service.rewardedHidden.Invoke("rewarded-main");
  EXPECT_EQ(results, std::vector<bool>{false});
  // The display alone was counted, so the total stays at 1 although nothing was granted.
  EXPECT_EQ(unit()->counterReward(), 1);
}

TEST_F(RewardedVideoTest, AnotherUnitsRewardIsLoggedAsNotOursAndChangesNothing) {
  StartLoaded();
  Request();
  service.rewardedDisplayed.Invoke("rewarded-main");
  // The identifier differs from the unit's own, so no reward is noted and the hide below reports
  // false.
  service.rewardReceived.Invoke("rewarded-other", {"coins", 1});
  EXPECT_TRUE(Logged("rewarded : Rewarded rewarded-other  rewarded-main False"));
  service.rewardedHidden.Invoke("rewarded-main");
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(RewardedVideoTest, TheNextRequestStartsWithoutTheLastReward) {
  StartLoaded();
  Request();
  service.rewardReceived.Invoke("rewarded-main",
                                {"coins", 1});  // arrives before the display, then the show fails
  service.rewardedFailedToDisplay.Invoke("rewarded-main", -23);
  RunSeconds(5.1);
  service.rewardedLoaded.Invoke("rewarded-main");
  Request();
  service.rewardedDisplayed.Invoke("rewarded-main");
  service.rewardedHidden.Invoke("rewarded-main");
  // The first false is the failed display, which outweighs the reward received before it. The
  // second shows that this reward was not kept: a leftover one would have turned the plain hide
  // into true.
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
}

TEST_F(RewardedVideoTest, AFailedDisplayCallsOnlyTheErrorCallbackWhenThereIsOne) {
  StartLoaded();
  int errors = 0;
  // The last argument is the error callback. With it present a failed display goes there alone,
  // and `results` stays empty.
  manager->ShowRewardedVideo([this](bool r) { results.push_back(r); }, "", false, "", [&] { ++errors; });
  service.rewardedFailedToDisplay.Invoke("rewarded-main", -23);
  EXPECT_TRUE(Logged("rewarded : OnRewardedAdFailedToDisplayEvent code: -23"));
  EXPECT_TRUE(Logged("rewarded : ErrorCallback - EXIST."));
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(unit()->storedLoadStatus(), AdUnit::LoadStatus::failed);

  // Without one the requester hears false; the reload follows after 5 s.
  RunSeconds(5.1);
  EXPECT_EQ(unit()->storedLoadStatus(), AdUnit::LoadStatus::loading);
  service.rewardedLoaded.Invoke("rewarded-main");
  // This request passes no error callback. The failure therefore answers false, and `errors`
  // staying at 1 shows that the earlier request's callback was dropped.
  Request();
  service.rewardedFailedToDisplay.Invoke("rewarded-main", -23);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(errors, 1);
}

TEST_F(RewardedVideoTest, ARequesterMayAskForTheNextVideoFromItsCallback) {
  StartLoaded();
  manager->ShowRewardedVideo([this](bool rewarded) {
    results.push_back(rewarded);
    // The answer is stored before the size is tested, so only the first one asks again and the
    // second ends the chain.
    if (results.size() == 1) Request();
  });
  service.rewardReceived.Invoke("rewarded-main", {"coins", 1});
  service.rewardedHidden.Invoke("rewarded-main");
  // Still one entry: the request made inside the callback is waiting for a new load. Clearing the
  // stored callback after calling it would wipe that request out, and the second answer below
  // would never come.
  ASSERT_EQ(results, std::vector<bool>{true});
  // The second request is alive: it hears its own outcome.
  RunSeconds(0.1);
  service.rewardedLoaded.Invoke("rewarded-main");
  RunSeconds(0.1);
  ASSERT_EQ(service.CountOf("ShowRewardedAd"), 2);
  service.rewardReceived.Invoke("rewarded-main", {"coins", 1});
  service.rewardedHidden.Invoke("rewarded-main");
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
}

TEST_F(RewardedVideoTest, AForcedWaitThatRunsOutNeverCallsBack) {
  manager = StartAds();  // not loaded, no popup: the request waits
  Request();
  EXPECT_TRUE(unit()->isWaitForShowing());
  // Long enough for the wait to run out. The waiting flag drops, yet the requester is not told,
  // not even with false.
  RunSeconds(91);
  EXPECT_FALSE(unit()->isWaitForShowing());
  EXPECT_TRUE(results.empty());
}

TEST_F(RewardedVideoTest, AnUnforcedRequestWaitsLikeAForcedOne) {
  manager = StartAds();
  manager->ShowRewardedVideo([this](bool r) { results.push_back(r); }, "", false);
  // The third argument, false, makes the request unforced, but it is held until the load all the
  // same and shown within a frame of it.
  EXPECT_TRUE(unit()->isWaitForShowing());
  service.rewardedLoaded.Invoke("rewarded-main");
  world.RunFrames(1);
  EXPECT_EQ(service.CountOf("ShowRewardedAd"), 1);
}

TEST_F(RewardedVideoTest, AUnitWithoutIdentifierHandsTheRequestToTheDefaultUnit) {
  AdvertisingSettings settings = BasicSettings();
  RewardedUnitSettings bonus;
  bonus.name = "bonus";
  settings.rewardedVideos.customUnits = {bonus};
  StartLoaded(settings);
  Request("bonus");
  EXPECT_TRUE(Logged("[NOT-INTIED] rewarded bonus: (default_identifier) intervals is OK - show default ads"));
  // The events name the default unit, so the callback given for "bonus" must have travelled with
  // the request.
  service.rewardReceived.Invoke("rewarded-main", {"coins", 1});
  service.rewardedHidden.Invoke("rewarded-main");
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(RewardedVideoTest, WithoutAnyIdentifierARequestEndsWithoutAnswer) {
  AdvertisingSettings settings = BasicSettings();
  settings.rewardedVideos.defaultUnit.identifier.clear();
  manager = StartAds(settings);
  Request();
  // Longer than the 91 seconds that outlast a waiting request in the test above, so a late answer
  // would show up.
  RunSeconds(100);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(service.CountOf("ShowRewardedAd"), 0);
}

TEST_F(RewardedVideoTest, CountersResetClearsTheRewardTotal) {
  StartLoaded();
  Request();
  service.rewardedDisplayed.Invoke("rewarded-main");
  unit()->CountersReset(false);
  // With false only the count in memory is cleared and the stored one keeps its 1; with true the
  // stored one is cleared too.
  EXPECT_EQ(unit()->counterReward(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("c_rewarded__rew"), 1);
  unit()->CountersReset(true);
  // The fallback of -1 tells a stored 0 from a key that was deleted.
  EXPECT_EQ(PlayerPrefs::GetInt("c_rewarded__rew", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("c_rewarded__show"), 1);  // showing: the ad on screen counts
}

}  // namespace
}  // namespace ads_test

// The ad-break popup: its countdown texts, the 4-second wait for the load,
// the self-close on real time, and a video asked for while game time stands
// still (the level-up panel) that is still shown and paid.
#include "adnetworks/loading_screen_popup.h"

#include <gtest/gtest.h>

#include "adnetworks/max_ads_rewarded_ad_unit.h"
#include "ads_fixture.h"
#include "platform/ui/ui_theme.h"

namespace ads_test {
namespace {

class PopupTest : public AdsTest {
 protected:
  PopupTest() { popup = LoadingScreenPopup::Create(AdsBreakPopupSettings{}, UiTheme{}); }

  /// Started with the ad break on for rewarded videos (or off).
  void Start(bool adsBreak = true) {
    // The ad break adds the countdown before the video; without it the popup goes straight to
    // waiting for the load.
    AdvertisingSettings settings = BasicSettings();
    settings.rewardedVideos.defaultUnit.isShowAdsBreakPopup = adsBreak;
    manager = StartAds(settings);
  }
  void Request() {
    // Appends each answer, so a test sees how often the caller was answered as well as what it
    // heard.
    manager->ShowRewardedVideo([this](bool rewarded) { results.push_back(rewarded); });
  }
  int Shows() const { return service.CountOf("ShowRewardedAd"); }

  LoadingScreenPopup* popup = nullptr;
  AdNetworksManager* manager = nullptr;
  std::vector<bool> results;
};

TEST_F(PopupTest, TheLegacyCountdownReadsFiveThenFourToZeroForHalfASecondEach) {
  Start();
  Request();
  EXPECT_TRUE(popup->State());
  std::vector<std::pair<std::string, int>> shown;  // text, frames it stayed
  // 167 frames, a little more than the countdown needs: one frame of "5", then five numbers of 32
  // frames each make 161.
  for (int frame = 0; frame < 2.6 * 64; ++frame) {
    world.RunFrames(1);
    std::string text = popup->countdownText();
    if (text.empty()) continue;
    // Groups equal neighbouring texts into one entry with its number of frames; 32 frames of 1/64
    // s are the half second.
    if (shown.empty() || shown.back().first != text)
      shown.push_back({text, 1});
    else
      ++shown.back().second;
  }
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[0], (std::pair<std::string, int>{"5", 1}));
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(shown[i].first, std::to_string(5 - i));
    EXPECT_EQ(shown[i].second, 32) << shown[i].first;
  }
  EXPECT_EQ(shown[5].first, "0");
}

TEST_F(PopupTest, AfterTheCountdownALoadedVideoStartsAndPays) {
  Start();
  service.rewardedLoaded.Invoke("rewarded-main");
  Request();
  // The countdown lasts about 2.5 s: this stops just before its end, and the next 0.2 s go past
  // it. A loaded video does not cut it short.
  RunSeconds(2.4);
  EXPECT_EQ(Shows(), 0);
  RunSeconds(0.2);
  EXPECT_TRUE(log.Contains("###Spinner: Show Action!"));
  ASSERT_EQ(Shows(), 1);
  // The reward is reported before the hide, because the caller is answered at the close. Unlike an
  // interstitial's, that answer comes without another frame.
  service.rewardReceived.Invoke("rewarded-main", {"coins", 1});
  service.rewardedHidden.Invoke("rewarded-main");
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(popup->State());  // the close hides it
}

TEST_F(PopupTest, WithGameTimeStoppedTheCountdownAndTheWaitStillRunAndTheVideoPays) {
  Start();
  Time::SetTimeScale(0);  // the level-up panel is open
  Request();
  RunSeconds(1);
  service.rewardedLoaded.Invoke("rewarded-main");  // loads during the countdown
  // Together with the second above this makes 2.6 s of real time, enough for the countdown
  // although game time stood still.
  RunSeconds(1.6);
  ASSERT_EQ(Shows(), 1);
  service.rewardReceived.Invoke("rewarded-main", {"coins", 1});
  service.rewardedHidden.Invoke("rewarded-main");
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(PopupTest, AnAdThatLoadsTooLateMeetsAClosedPopupAndNobodyHearsAnything) {
  Start();
  Request();
  // The popup closes itself between 4.16 s and 4.27 s after the request, before the 4 s wait that
  // follows the countdown can run out. Neither the show action nor the fail action runs, so the
  // caller gets no answer.
  RunSeconds(4.15);
  EXPECT_TRUE(popup->State());
  RunSeconds(0.1);
  EXPECT_FALSE(popup->State());
  EXPECT_TRUE(log.Contains("##### HIDE"));
  RunSeconds(1.5);  // 3 s after the countdown: the unit is loaded now
  service.rewardedLoaded.Invoke("rewarded-main");
  RunSeconds(10);
  EXPECT_EQ(Shows(), 0);
  EXPECT_TRUE(results.empty());
}

TEST_F(PopupTest, WithoutTheAdBreakTheWaitGivesUpAfterFourSecondsAndReportsNothingShown) {
  Start(false);
  Request();
  // 3.9 s is 250 frames, or 3.906 s, and the next ten frames reach 4.063 s, so the 4 s limit lies
  // between the checks.
  RunSeconds(3.9);
  EXPECT_TRUE(results.empty());
  RunSeconds(0.15);
  EXPECT_TRUE(log.Contains("###Spinner: FAIL Action!"));
  EXPECT_TRUE(Logged("rewarded : Can't show AFTER spinner"));
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(PopupTest, WithoutTheAdBreakALoadedVideoStartsOnTheSecondFrame) {
  Start(false);
  service.rewardedLoaded.Invoke("rewarded-main");
  Request();
  world.RunFrames(1);
  // Even a loaded video does not start on the popup's first frame.
  EXPECT_EQ(Shows(), 0);
  world.RunFrames(1);
  EXPECT_EQ(Shows(), 1);
  EXPECT_EQ(popup->countdownText(), "");
}

TEST_F(PopupTest, ASecondShowRestartsThePhaseAndReplacesTheActions) {
  Start(false);
  MaxAdsRewardedAdUnit* unit = manager->GetRewardedVideo("");
  std::vector<std::string> ran;
  popup->Show(
      unit, [&] { ran.push_back("show 1"); }, [&] { ran.push_back("fail 1"); });
  RunSeconds(3);
  popup->Show(
      unit, [&] { ran.push_back("show 2"); }, [&] { ran.push_back("fail 2"); });
  EXPECT_LT(popup->timer(), 0.01f);
  // Four seconds since the first Show, when its wait would have given up and run "fail 1" had the
  // second call not restarted the timer.
  RunSeconds(1);
  EXPECT_TRUE(ran.empty());  // the phase began again: 1 s of its 4
  service.rewardedLoaded.Invoke("rewarded-main");
  world.RunFrames(1);
  EXPECT_EQ(ran, std::vector<std::string>{"show 2"});
}

TEST_F(PopupTest, ARewardedRequestReplacedByAnInterstitialHearsNotRewarded) {
  Start();
  Request();  // the rewarded video is not loaded: it waits behind the countdown
  RunSeconds(1);
  ASSERT_TRUE(popup->isShowing());
  service.interstitialLoaded.Invoke("inter-main");
  // The popup serves one request at a time; this one takes it over and the waiting video is
  // answered with false.
  manager->ShowInterstitial();
  EXPECT_EQ(results, std::vector<bool>{false}) << "answered once, at the replacement";
  // The video's load arrives after its request was answered, and must neither show it nor answer
  // the caller again.
  service.rewardedLoaded.Invoke("rewarded-main");
  RunSeconds(5);
  EXPECT_EQ(service.CountOf("ShowInterstitial"), 1);
  EXPECT_EQ(Shows(), 0);
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(PopupTest, AnUnforcedInterstitialThatIsNotLoadedIsRefusedAtOnce) {
  Start();
  manager->ShowInterstitial();
  EXPECT_TRUE(Logged("interstitial : Can't show with spinner (not loaded)"));
  // A rewarded request would open the popup and wait for its load; the interstitial is turned away
  // before the popup opens.
  EXPECT_FALSE(popup->State());
}

TEST_F(PopupTest, CustomTimingsOfAUnitReplaceThePopupsOwn) {
  AdvertisingSettings settings = BasicSettings();
  auto& rewarded = settings.rewardedVideos.defaultUnit;
  rewarded.isShowAdsBreakPopup = true;
  rewarded.isAdsBreakCustomTimings = true;
  rewarded.adsBreakTimings.timeToShow.timing = 1;
  rewarded.adsBreakTimings.startingCount.timing = 2.5f;  // rounds to 2
  // Turns off the fixed countdown from five, so the timings in the settings take effect.
  popup->isSetLegacy = false;
  manager = StartAds(settings);
  Request();
  world.RunFrames(1);
  // With the starting count rounded to 2, the first frame reads one above it, much as the legacy
  // countdown reads "5" for a single frame before "4".
  EXPECT_EQ(popup->countdownText(), "3");
  EXPECT_EQ(popup->timeAdsBreakCounting(), 1);
}

}  // namespace
}  // namespace ads_test

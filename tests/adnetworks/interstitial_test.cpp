// Interstitials: the interval gate with its first and between-ads delays,
// remote overrides, the first-launch date, the queued close with its
// callback, the hand-over of a unit without identifier, and the service's
// display failure.
#include <gtest/gtest.h>

#include "adnetworks/ads_intervals.h"
#include "adnetworks/intervals_setting.h"
#include "adnetworks/max_ads_interstitial_ad_unit.h"
#include "ads_fixture.h"

namespace ads_test {
namespace {

// Both delays are in seconds and apply to the default unit. A negative first delay means the
// between-ads delay is used in its place.
AdvertisingSettings WithIntervals(float between, float first) {
  AdvertisingSettings settings = BasicSettings();
  settings.interstitials.defaultUnit.intervals.delayBetweenAds = between;
  settings.interstitials.defaultUnit.intervals.delayFirst = first;
  return settings;
}

class InterstitialTest : public AdsTest {
 protected:
  // Start-up takes some ten frames, so the game time is already a little above zero when a test
  // begins. Tests that need an exact moment subtract Time::time().
  void StartLoaded(const AdvertisingSettings& settings) {
    manager = StartAds(settings);
    service.interstitialLoaded.Invoke("inter-main");
  }
  // Counts calls that reached the service, so a request refused by the intervals leaves the number
  // unchanged.
  int Shows() const { return service.CountOf("ShowInterstitial"); }
  /// The service shows and hides the ad; the queued close runs next frame.
  void WatchToTheEnd() {
    service.interstitialDisplayed.Invoke("inter-main");
    service.interstitialHidden.Invoke("inter-main");
    // The close has to run before the next load is reported. Otherwise it would find the unit
    // loaded and send it back to loading, and the following request would have no ad.
    world.RunFrames(1);
    service.interstitialLoaded.Invoke("inter-main");
  }
  // The empty name stands for the default unit.
  MaxAdsInterstitialAdUnit* unit() { return manager->GetInterstitial(""); }

  AdNetworksManager* manager = nullptr;
};

TEST_F(InterstitialTest, TheFirstDelayDefaultsToTheBetweenDelayAndCountsFromAppStart) {
  StartLoaded(WithIntervals(30, -1));
  manager->ShowInterstitial();
  // The word after INTERVAL tells whether an ad has been shown before; here none has, so the first
  // delay applies, and -1 turns it into 30.
  EXPECT_TRUE(Logged("###### INTERVAL False = 30"));
  EXPECT_TRUE(Logged("interstitial : Showing NOT ALLOWED BY INTERVALS"));
  EXPECT_EQ(Shows(), 0);
  // Runs up to 29.9 s after the app's start, not 29.9 s from here. In whole frames that is 29.906
  // s, and the next step of 0.2 s ends at 30.109 s, just past the delay.
  RunSeconds(29.9 - Time::time());
  manager->ShowInterstitial();
  EXPECT_EQ(Shows(), 0);
  RunSeconds(0.2);
  manager->ShowInterstitial();
  EXPECT_EQ(Shows(), 1);
}

TEST_F(InterstitialTest, AfterAnAdCloses_TheBetweenDelayCountsFromTheClose) {
  StartLoaded(WithIntervals(60, 0));
  manager->ShowInterstitial();
  ASSERT_EQ(Shows(), 1);
  // From this show on the between-ads delay replaces the first one, which was 0.
  EXPECT_TRUE(IntervalsSetting::isShowedOnce());
  WatchToTheEnd();
  // The close ran in the last frame of WatchToTheEnd, so the sixty seconds begin there: this ends
  // at 59.906 s and the next step at 60.109 s.
  RunSeconds(59.9);
  manager->ShowInterstitial();
  EXPECT_TRUE(Logged("###### INTERVAL True = 60"));
  EXPECT_EQ(Shows(), 1);
  RunSeconds(0.2);
  manager->ShowInterstitial();
  EXPECT_EQ(Shows(), 2);
}

TEST_F(InterstitialTest, ARewardedVideoClosingAlsoRestartsTheBetweenDelay) {
  StartLoaded(WithIntervals(60, 0));
  // Moves the rule to the between-ads phase without showing an interstitial, so the video's close
  // is the one event that can restart the delay.
  IntervalsSetting::SetShowedOnce();
  // By now the sixty seconds since the start are long over; the refusal further down can come from
  // the video alone.
  RunSeconds(100);
  service.rewardedLoaded.Invoke("rewarded-main");
  manager->ShowRewardedVideo([](bool) {});
  service.rewardedHidden.Invoke("rewarded-main");
  RunSeconds(10);
  manager->ShowInterstitial();
  EXPECT_EQ(Shows(), 0);
  // Sixty seconds after the video's close, not after the app's start.
  RunSeconds(50.1);
  manager->ShowInterstitial();
  EXPECT_EQ(Shows(), 1);
}

struct DelayCase {
  float between;
  float first;
  bool showedOnce;
  // The delay in seconds that the rule should give, never below zero.
  float expected;
};

void PrintTo(const DelayCase& c, std::ostream* os) {
  *os << "between " << c.between << ", first " << c.first
      << (c.showedOnce ? ", after a show" : ", before any show");
}

class DelayCurrentTest : public AdsTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayCurrentTest, PicksTheDelayOfThePhase) {
  const DelayCase& c = GetParam();
  IntervalsSetting rule;
  rule.delayBetweenAds = c.between;
  rule.delayFirst = c.first;
  // The flag is static and shared by all rules, not a property of this one.
  if (c.showedOnce) IntervalsSetting::SetShowedOnce();
  EXPECT_FLOAT_EQ(rule.DelayCurrent(), c.expected);
}

// With between -5 and first -1 before any show, the first delay falls back to -5, which is raised
// to 0. With between -5 and first 10 after a show, the first delay no longer matters, and -5 again
// becomes 0. A first delay of 45 wins over 20 until an ad has been shown.
INSTANTIATE_TEST_SUITE_P(Rules, DelayCurrentTest,
                         ::testing::Values(DelayCase{30, -1, false, 30}, DelayCase{60, 0, false, 0},
                                           DelayCase{60, 0, true, 60}, DelayCase{-5, -1, false, 0},
                                           DelayCase{-5, 10, true, 0}, DelayCase{20, 45, false, 45}));

TEST_F(InterstitialTest, RemoteDelaysApplyOnlyOnceFetchedAndFallBackWhenAbsent) {
  // An empty custom key makes the rule read the standard key, inter_delay; any other text names
  // the key to read. The 40 is the local value to fall back on.
  auto remoteRule = [](const std::string& customKey) {
    IntervalsSetting rule;
    rule.delayBetweenAds = 40;
    rule.isRemote = true;
    rule.remoteKeyCustom = customKey;
    return rule;
  };
  IntervalsSetting standard = remoteRule("");
  IntervalsSetting menu = remoteRule("inter_delay_menu");
  IntervalsSetting missing = remoteRule("inter_delay_nowhere");
  IntervalsSetting local;  // remote not allowed
  local.delayBetweenAds = 40;
  // Chooses the between-ads phase, so the checks below read delayBetweenAds or its remote
  // replacement.
  IntervalsSetting::SetShowedOnce();
  EXPECT_FLOAT_EQ(standard.DelayCurrent(), 40);  // not fetched yet

  FetchRemote({{"inter_delay", "5"}, {"inter_delay_menu", "12.5"}});
  EXPECT_FLOAT_EQ(standard.DelayCurrent(), 5);
  EXPECT_FLOAT_EQ(menu.DelayCurrent(), 12.5f);
  // A custom key the service did not deliver falls back to the rule's own 40, not to the 5 of the
  // standard key.
  EXPECT_FLOAT_EQ(missing.DelayCurrent(), 40);
  EXPECT_FLOAT_EQ(local.DelayCurrent(), 40);
}

TEST_F(InterstitialTest, TheFirstLaunchDateIsWrittenOnceAndReadBack) {
  RunSeconds(2);
  AdsIntervals::DateTime first = AdsIntervals::firstLauncDate();
  std::string stored = PlayerPrefs::GetString("FIRST_LAUNCH_DATE");
  ASSERT_FALSE(stored.empty());
  RunSeconds(10);
  EXPECT_EQ(PlayerPrefs::GetString("FIRST_LAUNCH_DATE"), stored);
  // The date is stored as text in whole seconds, so reading it back may lose up to a second.
  EXPECT_NEAR((AdsIntervals::firstLauncDate() - first).count(), 0, 1.0);
  // Twelve seconds have run since the start, less up to one lost to the stored text. Had the date
  // been taken at the first reading, two seconds in, about ten would be left and this would fail.
  EXPECT_GE(AdsIntervals::secondsAfterFirstLaunch(), 11.0);

  // Text that cannot be parsed gives the minimum date instead of an error.
  PlayerPrefs::SetString("FIRST_LAUNCH_DATE", "not a date");
  EXPECT_EQ(AdsIntervals::firstLauncDate(), AdsIntervals::MinDate());
  AdsIntervals::SetFirstLauncDate(*AdsIntervals::ParseDate("2024-02-29 23:59:58"));
  EXPECT_EQ(PlayerPrefs::GetString("FIRST_LAUNCH_DATE"), "2024-02-29 23:59:58");
  // 2024 is a leap year and 2023 is not, so the same day parses in one and yields an empty result
  // in the other.
  EXPECT_FALSE(AdsIntervals::ParseDate("2023-02-29 10:00:00"));
}

TEST_F(InterstitialTest, TheCloseRunsQueuedAfterTheHiddenCallbackAndCallsBackOnce) {
  StartLoaded(WithIntervals(0, 0));
  int closed = 0;
  std::vector<AdUnit::AdUnitType> showedTypes;
  // The event is static and shared by all units, so the handler, which refers to a local of this
  // test, has to be removed before the test ends.
  EventToken typeToken =
      AdUnit::OnAdsTypeShowed().Add([&](AdUnit::AdUnitType t) { showedTypes.push_back(t); });
  // Starts at -1 so that a 0 proves the pause handler ran, and ran before the service was asked to
  // show.
  int pausesBeforeTheShow = -1;
  manager->onPauseForAds.Add([&] { pausesBeforeTheShow = Shows(); });
  manager->ShowInterstitial([&] { ++closed; });
  AdUnit::OnAdsTypeShowed().Remove(typeToken);
  ASSERT_EQ(Shows(), 1);
  EXPECT_EQ(pausesBeforeTheShow, 0);  // the game pauses before the ad goes up
  EXPECT_EQ(showedTypes, std::vector{AdUnit::AdUnitType::interstitial});
  // The default unit has no name, which leaves two underscores side by side in the key.
  EXPECT_EQ(PlayerPrefs::GetInt("c_interstitial__show"), 1);
  service.interstitialHidden.Invoke("inter-main");
  EXPECT_EQ(closed, 0);
  // The hidden report merely queues the close: until the next frame the unit still counts as
  // showing and the caller has heard nothing.
  EXPECT_EQ(unit()->storedLoadStatus(), AdUnit::LoadStatus::showing);
  world.RunFrames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(unit()->storedLoadStatus(), AdUnit::LoadStatus::loading);
  EXPECT_TRUE(Logged("interstitial : Already loading"));  // the second reload is refused
  world.RunFrames(5);
  EXPECT_EQ(closed, 1);
}

TEST_F(InterstitialTest, ARefusedRequestNeverCallsBack) {
  StartLoaded(WithIntervals(100, -1));
  int closed = 0;
  manager->ShowInterstitial([&] { ++closed; });
  // Well past the 100 s delay: a refused request is dropped, not kept until the intervals allow
  // it.
  RunSeconds(200);
  EXPECT_EQ(closed, 0);
  // A request the intervals allow is shown and called back once; the
  // refused one still never is.
  manager->ShowInterstitial([&] { ++closed; });
  ASSERT_EQ(Shows(), 1);
  WatchToTheEnd();
  world.RunFrames(5);
  // Both requests add to the same counter, so a late answer to the refused one would make it 2.
  EXPECT_EQ(closed, 1);
}

TEST_F(InterstitialTest, TheHiddenLineGivesTheGameSecondsSinceTheShow) {
  StartLoaded(WithIntervals(0, 0));
  // Eight seconds and 31.5 s are whole numbers of 1/64 s frames, so the logged times come out
  // exact: 8 + 31.5 = 39.5.
  RunSeconds(8 - Time::time());
  manager->ShowInterstitial();
  RunSeconds(31.5);
  service.interstitialHidden.Invoke("inter-main");
  EXPECT_TRUE(Logged("interstitial : @@@ HIDDEN ADS AT 39.5 DELAY 31.5"));
}

TEST_F(InterstitialTest, AUnitWithoutIdentifierChecksItsOwnRuleThenTheDefaultUnitShowsUnchecked) {
  // A delay of 1000 s would block the default unit if its own rule were asked, so a show below
  // proves that it was not.
  AdvertisingSettings settings = WithIntervals(1000, 1000);
  InterstitialUnitSettings levelEnd;
  levelEnd.name = "levelEnd";
  // No identifier is set, so the unit cannot load an ad itself; its rule with a first delay of 0
  // still decides whether the default unit may show one.
  levelEnd.intervals.delayFirst = 0;
  settings.interstitials.customUnits = {levelEnd};
  StartLoaded(settings);
  int closed = 0;
  log.Clear();
  manager->ShowInterstitial([&] { ++closed; }, "levelEnd");
  EXPECT_EQ(Shows(), 1);
  int intervalLines = 0;
  for (const std::string& line : AdsLines()) intervalLines += line.rfind("###### INTERVAL", 0) == 0;
  // One line means one check: levelEnd's rule was consulted and the default unit's was skipped.
  EXPECT_EQ(intervalLines, 1);
  EXPECT_TRUE(
      Logged("[NOT-INTIED] interstitial levelEnd: (default_identifier) intervals is OK - show default ads"));
  EXPECT_TRUE(unit()->isSkipTimeCheck());
  EXPECT_FALSE(IntervalsSetting::isShowedOnce());  // a skipped check does not mark the show
  WatchToTheEnd();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(IntervalsSetting::isShowedOnce());  // the gate's close callback marks it
}

TEST_F(InterstitialTest, ADisplayFailureMarksFailedAndReloadsAfterFiveSeconds) {
  StartLoaded(WithIntervals(0, 0));
  RunSeconds(1.1);  // the first load request has gone out
  manager->ShowInterstitial();
  // Forgets the first load and the show, so the count at the end covers the reload alone.
  service.ClearCalls();
  service.interstitialFailedToDisplay.Invoke("inter-main", -23);
  EXPECT_EQ(unit()->storedLoadStatus(), AdUnit::LoadStatus::failed);
  RunSeconds(5.1);
  EXPECT_EQ(unit()->storedLoadStatus(), AdUnit::LoadStatus::loading);
  RunSeconds(0.1);
  EXPECT_EQ(service.CountOf("LoadInterstitial"), 1);
}

TEST_F(InterstitialTest, CallbacksMatchIdentifiersThatContainTheUnitsOwn) {
  manager = StartAds(WithIntervals(0, 0));
  // This identifier does not contain "inter-main", so the unit ignores the report. The longer one
  // below has it in the middle and is accepted.
  service.interstitialLoaded.Invoke("other-unit");
  EXPECT_EQ(unit()->storedLoadStatus(), AdUnit::LoadStatus::loading);
  service.interstitialLoaded.Invoke("ca-app/inter-main/2");
  EXPECT_EQ(unit()->storedLoadStatus(), AdUnit::LoadStatus::loaded);
  service.interstitialClicked.Invoke("inter-main");
  EXPECT_EQ(unit()->counterClick(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("c_interstitial__click"), 1);
}

}  // namespace
}  // namespace ads_test

// One ad unit's state machine on the manual clock: the status setter and
// its event, loading and retrying online and offline, the decision tree of a
// show request, the forced wait, and the counters with their store keys.
#include "adnetworks/ad_unit.h"

#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace ads_test {
namespace {

/// A unit of its own kind that records what the kinds would do.
class ProbeUnit : public AdUnit {
 public:
  // The kind "probe" and the unit name "main", which the fixture sets, together make the log
  // prefix "probe main:" and the counter keys such as c_probe_main_show.
  ProbeUnit() {
    _unitName = "probe";
    _unitType = AdUnitType::interstitial;
  }
  // The first two count the hooks the base class calls when an ad goes up or a request ends with
  // nothing shown; the last two count calls of the overrides below.
  int shown = 0;
  int notShown = 0;
  int loads = 0;
  int shows = 0;

  using AdUnit::_OnClosed;
  using AdUnit::OnLoaded;
  using AdUnit::OnLoadingFailed;
  using AdUnit::OnShowFailed;
  using AdUnit::SetLoadStatus;
  // Counts before the base class decides, so a load that is then refused raises the number as
  // well.
  void Load() override {
    ++loads;
    AdUnit::Load();
  }
  // Counts the overload without arguments. Show(true) is not overridden and leaves this number
  // alone, which lets the replay after a forced wait be told apart from the request that began it.
  void Show() override {
    ++shows;
    AdUnit::Show();
  }
  using AdUnit::Show;
  void MakeBanner() { _unitType = AdUnitType::banner; }

 protected:
  // Does nothing but count, so the showing status and the show counter that tests read after
  // Show() come from the base class.
  void _ShowAds() override { ++shown; }
  void _AdsNotShowedHandler() override { ++notShown; }
};

class AdUnitTest : public AdsTest {
 protected:
  // The manager is placed but left unstarted, so each test drives its unit by hand. The identifier
  // has to be there before Initialize, which skips a unit without one.
  AdUnitTest() {
    AdvertisingSettings settings;
    settings.autoInitialize = false;
    manager = PlaceManager(settings);
    unit->identifier = "probe-id";
    unit->_name = "main";
  }
  /// Initialised and, unless said otherwise, loaded.
  void InitLoaded() {
    // Initialize leaves the unit loading; OnLoaded then plays the service's answer to that load.
    unit->Initialize(true, manager);
    unit->OnLoaded();
  }

  AdNetworksManager* manager = nullptr;
  std::shared_ptr<ProbeUnit> unit = std::make_shared<ProbeUnit>();
};

TEST_F(AdUnitTest, TheStatusSetterLogsAndRaisesOnlyOnAChange) {
  unit->Initialize(true, manager);
  std::vector<AdUnit::LoadStatus> heard;
  unit->onStatusChanged.Add([&](AdUnit::LoadStatus s) { heard.push_back(s); });
  // Drops the lines Initialize wrote, since the checks below compare the whole list and one extra
  // line would fail them.
  log.Clear();

  unit->SetLoadStatus(AdUnit::LoadStatus::loading);  // already loading since Initialize
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(AdsLines().empty());

  unit->SetLoadStatus(AdUnit::LoadStatus::loaded);
  unit->SetLoadStatus(AdUnit::LoadStatus::showing);
  EXPECT_EQ(heard, (std::vector{AdUnit::LoadStatus::loaded, AdUnit::LoadStatus::showing}));
  // The show counter moves inside the setter and logs before the status line, so a listener told
  // of "showing" belongs to a show that is already counted.
  EXPECT_EQ(AdsLines(),
            (std::vector<std::string>{"probe main: Status changed: loaded", "probe main: show++  1",
                                      "probe main: Show++   1", "probe main: Status changed: showing"}));
  EXPECT_EQ(unit->counterShow(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("c_probe_main_show"), 1);
}

TEST_F(AdUnitTest, WithoutIdentifierInitialisationIsSkippedAndLinesStayMarked) {
  unit->identifier.clear();
  unit->Initialize(true, manager);
  EXPECT_FALSE(unit->isInitialized());
  EXPECT_EQ(unit->loads, 0);
  // The marker stands before the unit's name for as long as the unit is not initialised.
  EXPECT_TRUE(Logged("[NOT-INTIED] probe main: No identifier on init. Skipping."));
}

TEST_F(AdUnitTest, LoadIsRefusedWhileLoadingLoadedOrDisabled) {
  unit->Initialize(true, manager);
  log.Clear();
  unit->Load();
  EXPECT_TRUE(Logged("probe main: Already loading"));
  unit->OnLoaded();
  unit->Load();
  EXPECT_TRUE(Logged("probe main: Already loaded"));
  // The switch makes a loaded unit read as loading, so the refusal gives the loading reason
  // although the stored status is still loaded.
  unit->isNotReadyDebug = true;
  unit->Load();
  EXPECT_TRUE(Logged("probe main: Already loading"));

  unit->isNotReadyDebug = false;
  // Loading and loaded are refused for their own reasons; a failed unit gets past both, which
  // leaves the disabled ads as the cause.
  unit->SetLoadStatus(AdUnit::LoadStatus::failed);
  manager->SetAdsEnabled(false);
  unit->Load();
  EXPECT_TRUE(Logged("probe main: Not load! Ads disabled!"));
  // A refused load must leave the status as it was, or the unit would read as loading with no
  // request behind it.
  EXPECT_EQ(unit->storedLoadStatus(), AdUnit::LoadStatus::failed);
}

TEST_F(AdUnitTest, AFailedLoadRetriesAfterFiveRealSecondsEvenWithTimeStopped) {
  unit->Initialize(true, manager);
  unit->OnLoadingFailed();
  EXPECT_TRUE(Logged("probe main: Retry after 5s..."));
  int loadsBefore = unit->loads;
  // Game time stops here while the clock's real time runs on, so a retry timed in game seconds
  // would never come due.
  Time::SetTimeScale(0);
  // Rounded up to whole frames this is 314, or 4.906 s; the 13 frames of the next step make 327,
  // or 5.109 s. The retry at 5 s, frame 320, falls between the two checks.
  RunSeconds(4.9);
  EXPECT_EQ(unit->loads, loadsBefore);
  RunSeconds(0.2);
  EXPECT_EQ(unit->loads, loadsBefore + 1);
  EXPECT_EQ(unit->storedLoadStatus(), AdUnit::LoadStatus::loading);
}

TEST_F(AdUnitTest, AFailedLoadOfflineWaitsForTheConnection) {
  unit->Initialize(true, manager);
  // The connection goes before the failure is reported, because that report is what starts the
  // wait.
  SetOnline(false);
  unit->OnLoadingFailed();
  EXPECT_TRUE(Logged("probe main: NO INTERNET - waiting"));
  int loadsBefore = unit->loads;
  // Long enough for six retries of five seconds, had the unit kept retrying without a connection.
  RunSeconds(30);
  EXPECT_EQ(unit->loads, loadsBefore);
  SetOnline(true);
  RunSeconds(5.1);
  EXPECT_EQ(unit->loads, loadsBefore + 1);
}

TEST_F(AdUnitTest, RetriesComingDueAfterDisposalDoNothing) {
  unit->Initialize(true, manager);
  unit->OnLoadingFailed();
  int loadsBefore = unit->loads;
  // A twin that stays retries in the same time.
  auto twin = std::make_shared<ProbeUnit>();
  twin->identifier = "twin-id";
  twin->_name = "twin";
  twin->Initialize(true, manager);
  twin->OnLoadingFailed();
  const int twinLoadsBefore = twin->loads;
  // The retry is already scheduled at this point, so disposal has to silence a callback that still
  // comes due.
  unit->Dispose();
  RunSeconds(6);
  EXPECT_EQ(unit->loads, loadsBefore);
  // The twin's reload proves that the clock ran past the retry time; without it, the unchanged
  // count above could also mean that nothing was due yet.
  EXPECT_EQ(twin->loads, twinLoadsBefore + 1);
}

TEST_F(AdUnitTest, AShowFailureMarksFailedAndReloadsAfterFiveSeconds) {
  InitLoaded();
  unit->OnShowFailed();
  EXPECT_EQ(unit->storedLoadStatus(), AdUnit::LoadStatus::failed);
  EXPECT_TRUE(log.Contains("####### HIDE ON FAILED"));
  RunSeconds(5.1);
  EXPECT_EQ(unit->storedLoadStatus(), AdUnit::LoadStatus::loading);
}

TEST_F(AdUnitTest, ACloseReturnsToNoneRaisesOnClosedAndLoadsAtOnce) {
  InitLoaded();
  unit->Show();
  int closed = 0;
  unit->OnClosed.Add([&] { ++closed; });
  int loadsBefore = unit->loads;
  // The event and the reload both happen inside this call. No frame runs before the checks, and
  // the status has already passed through none to loading.
  unit->_OnClosed();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(unit->loads, loadsBefore + 1);
  EXPECT_EQ(unit->storedLoadStatus(), AdUnit::LoadStatus::loading);
}

// The decision tree of one show request.
struct ShowCase {
  const char* name;
  // The stored status, set before the request; with the debug switch on, the unit acts on a
  // different one.
  AdUnit::LoadStatus status;
  bool notReadyDebug;
  bool forced;
  bool online;
  int shown;     // the ad went on screen now
  int notShown;  // the requester heard "nothing shown" now
  bool waiting;  // a forced wait started
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the struct's raw bytes.
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class ShowDecisionTest : public AdUnitTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowDecisionTest, OneRequest) {
  const ShowCase& c = GetParam();
  unit->Initialize(true, manager);
  // Initialize has already left the unit loading, so for the loading rows this call changes
  // nothing.
  unit->SetLoadStatus(c.status);
  unit->isNotReadyDebug = c.notReadyDebug;
  SetOnline(c.online);
  unit->Show(c.forced);
  EXPECT_EQ(unit->shown, c.shown);
  EXPECT_EQ(unit->notShown, c.notShown);
  EXPECT_EQ(unit->isWaitForShowing(), c.waiting);
  // Holds in each row because ads stay enabled: the need to show does not depend on whether the
  // request succeeded.
  EXPECT_TRUE(unit->isNeedToShow());
}

using S = AdUnit::LoadStatus;
// Each row ends in exactly one outcome: shown, reported as not shown, or waiting. A loading unit
// with a forced request waits while online, but offline it reports at once, as a load cannot be
// expected to arrive. The lambda turns the row's name into the test's name, so names must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowDecisionTest,
    ::testing::Values(
        ShowCase{"LoadedShowsNow", S::loaded, false, false, true, 1, 0, false},
        ShowCase{"NoneLoadsAndReportsInTheSameCall", S::none, false, false, true, 0, 1, false},
        ShowCase{"LoadingForcedWaits", S::loading, false, true, true, 0, 0, true},
        ShowCase{"LoadingForcedOfflineReportsAtOnce", S::loading, false, true, false, 0, 1, false},
        ShowCase{"LoadedUnderDebugSwitchReadsAsLoading", S::loaded, true, false, true, 0, 1, false},
        ShowCase{"LoadedUnderDebugSwitchForcedWaits", S::loaded, true, true, true, 0, 0, true},
        ShowCase{"FailedReports", S::failed, false, false, true, 0, 1, false},
        ShowCase{"ShowingForcedWaits", S::showing, false, true, true, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdUnitTest, AnUnforcedShowOfANewUnitStartsItsLoad) {
  unit->Initialize(true, manager);
  // Puts the unit back to none, since Initialize has already begun a load and the request would
  // otherwise find it loading.
  unit->SetLoadStatus(AdUnit::LoadStatus::none);
  int loadsBefore = unit->loads;
  unit->Show(false);
  EXPECT_EQ(unit->loads, loadsBefore + 1);
  EXPECT_EQ(unit->storedLoadStatus(), AdUnit::LoadStatus::loading);
  EXPECT_TRUE(Logged("probe main: Trying to show but not loaded and non loading - Load."));
}

TEST_F(AdUnitTest, DisabledAdsShowNothingAndReportNothing) {
  InitLoaded();
  manager->SetAdsEnabled(false);
  unit->Show(true);
  EXPECT_TRUE(Logged("probe main: Ads is disabled!"));
  // Both counters can only grow, so a sum of zero rules out a show and a report alike. This
  // differs from a failed unit, whose requester is told.
  EXPECT_EQ(unit->shown + unit->notShown, 0);
  EXPECT_FALSE(unit->isNeedToShow());
  // Enabled again, the same request is shown.
  manager->SetAdsEnabled(true);
  unit->Show(true);
  EXPECT_EQ(unit->shown, 1);
}

TEST_F(AdUnitTest, AForcedShowIsReplayedOnceWhenTheUnitLoads) {
  unit->Initialize(true, manager);
  // The unit is still loading after Initialize, so the forced request begins a wait.
  unit->Show(true);
  float stamp = unit->timeShowWait();
  RunSeconds(10);
  unit->Show(true);  // skipped while waiting: the stamp stays
  EXPECT_TRUE(Logged("probe main: Show skip, cuz unit already waiting for showing!"));
  EXPECT_EQ(unit->timeShowWait(), stamp);

  RunSeconds(20);
  unit->OnLoaded();
  // The wait notices the load on the next frame, not inside OnLoaded.
  world.RunFrames(1);
  EXPECT_TRUE(Logged("probe main: Wait OK!"));
  EXPECT_TRUE(Logged("probe main: SHOWING after waiting"));
  // One replay for two requests: the second was dropped, not queued behind the first.
  EXPECT_EQ(unit->shows, 1);
  EXPECT_EQ(unit->shown, 1);
  EXPECT_FALSE(unit->isWaitForShowing());
  world.RunFrames(10);
  EXPECT_EQ(unit->shown, 1);
}

TEST_F(AdUnitTest, AForcedWaitGivesUpAfterNinetyGameSecondsWithoutReporting) {
  unit->Initialize(true, manager);
  unit->Show(true);
  // 89 s and then 2 s more put the two checks on either side of the 90 s limit.
  RunSeconds(89);
  EXPECT_TRUE(unit->isWaitForShowing());
  RunSeconds(2);
  EXPECT_FALSE(unit->isWaitForShowing());
  EXPECT_TRUE(Logged("probe main: Wait FAIL (90)"));
  EXPECT_EQ(unit->shown + unit->notShown, 0);
  // A load after the limit must not revive the request that was given up.
  unit->OnLoaded();
  world.RunFrames(5);
  EXPECT_EQ(unit->shown, 0);
}

TEST_F(AdUnitTest, AForcedWaitStandsStillWithGameTimeAndShowsOnceLoaded) {
  unit->Initialize(true, manager);
  Time::SetTimeScale(0);
  unit->Show(true);
  // More than twice the limit in real time, yet no game time passes, so the wait cannot run out.
  // It still looks at the unit on each frame, which is why the load below shows the ad with time
  // stopped.
  RunSeconds(200);
  EXPECT_TRUE(unit->isWaitForShowing());
  unit->OnLoaded();
  world.RunFrames(1);
  EXPECT_EQ(unit->shown, 1);
}

TEST_F(AdUnitTest, CountersAndTheirKeys) {
  InitLoaded();
  unit->Show();
  EXPECT_EQ(unit->counterShowTotal(), 1);
  // Writes behind the unit's back: the total is read from the store, not from a number the unit
  // keeps.
  PlayerPrefs::SetInt("c_probe_main_show", 7);
  EXPECT_EQ(unit->counterShowTotal(), 7);

  unit->CountersReset(true);  // the ad on screen counts
  EXPECT_EQ(PlayerPrefs::GetInt("c_probe_main_show"), 1);
  // The default of -1 tells a stored zero from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("c_probe_main_click", -1), 0);
  unit->CountersReset(false);
  EXPECT_EQ(unit->counterShow(), 1);
  EXPECT_EQ(unit->counterClick(), 0);
  // The close ends the showing status, so the next reset has no ad on screen to count and goes
  // down to zero.
  unit->_OnClosed();
  unit->CountersReset(false);
  EXPECT_EQ(unit->counterShow(), 0);
}

TEST_F(AdUnitTest, IsLoadedNeedsInitialisationTheStoredStatusAndNoDebugSwitch) {
  unit->OnLoaded();
  EXPECT_FALSE(unit->IsLoaded());  // not initialised
  unit->Initialize(true, manager);
  unit->OnLoaded();
  EXPECT_TRUE(unit->IsLoaded());
  unit->isNotReadyDebug = true;
  EXPECT_FALSE(unit->IsLoaded());
  // The public status passes through the debug switch, whereas storedLoadStatus() gives the one
  // last set.
  EXPECT_EQ(unit->loadStatus(), AdUnit::LoadStatus::loading);
}

}  // namespace
}  // namespace ads_test

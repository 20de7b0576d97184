// The desktop's simulated ad network: load latency and fill rate per
// identifier from its own seed, failures while offline, the full-screen ad's
// countdown, close, skip and click, the reward only at the end, the game's
// clock held while an ad covers it, banners at their edge. Manual clock,
// 1/60 s a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/services/simulated_ads/banner_strip.h"
#include "platform/services/simulated_ads/house_ad_screen.h"
#include "platform/services/simulated_ads/simulated_ad_network.h"

namespace {

/// What the network said, in order, as "event id [code]".
struct Heard {
  std::vector<std::string> lines;
  // The handlers keep this pointer, so a Heard has to stay where it is while the network can still
  // raise events.
  void Listen(SimulatedAdNetwork& n) {
    n.sdkInitialized.Add([this](const AdMediationService::SdkConfiguration&) { lines.push_back("ready"); });
    n.bannerLoaded.Add([this](const std::string& id) { lines.push_back("bannerLoaded " + id); });
    n.bannerLoadFailed.Add([this](const std::string& id, int c) { lines.push_back("bannerFailed " + id + " " + std::to_string(c)); });
    n.bannerClicked.Add([this](const std::string& id) { lines.push_back("bannerClicked " + id); });
    // Interstitial and rewarded events write the same words, so only the identifier tells them
    // apart: "loaded inter" against "loaded video".
    n.interstitialLoaded.Add([this](const std::string& id) { lines.push_back("loaded " + id); });
    n.interstitialLoadFailed.Add([this](const std::string& id, int c) { lines.push_back("failed " + id + " " + std::to_string(c)); });
    n.interstitialFailedToDisplay.Add([this](const std::string& id, int c) { lines.push_back("displayFailed " + id + " " + std::to_string(c)); });
    n.interstitialDisplayed.Add([this](const std::string& id) { lines.push_back("displayed " + id); });
    n.interstitialClicked.Add([this](const std::string& id) { lines.push_back("clicked " + id); });
    n.interstitialHidden.Add([this](const std::string& id) { lines.push_back("hidden " + id); });
    n.rewardedLoaded.Add([this](const std::string& id) { lines.push_back("loaded " + id); });
    n.rewardedLoadFailed.Add([this](const std::string& id, int c) { lines.push_back("failed " + id + " " + std::to_string(c)); });
    n.rewardedDisplayed.Add([this](const std::string& id) { lines.push_back("displayed " + id); });
    n.rewardedFailedToDisplay.Add([this](const std::string& id, int c) { lines.push_back("displayFailed " + id + " " + std::to_string(c)); });
    n.rewardedHidden.Add([this](const std::string& id) { lines.push_back("hidden " + id); });
    n.rewardedClicked.Add([this](const std::string& id) { lines.push_back("clicked " + id); });
    n.rewardReceived.Add([this](const std::string& id, const AdMediationService::Reward&) { lines.push_back("reward " + id); });
  }
  // Compares whole lines, so a failure has to be asked for with its code: "failed inter -1009",
  // not "failed inter".
  bool Has(const std::string& line) const {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
};

// Equal min and max give a fixed latency, and a fill of 1 or 0 takes chance out of the outcome,
// which lets the tests below count on exact answers.
SimulatedAdUnitBehaviour Unit(const std::string& id, float min, float max, float fill, std::vector<int32_t> codes = {204}) {
  SimulatedAdUnitBehaviour unit;
  unit.identifier = id;
  unit.loadSecondsMin = min;
  unit.loadSecondsMax = max;
  unit.fillRate = fill;
  unit.failureCodes = std::move(codes);
  return unit;
}

class SimulatedNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.interstitialSeconds = 5;
    settings.rewardedSeconds = 10;
    settings.units = {Unit("inter", 1, 1, 1), Unit("video", 0.5f, 0.5f, 1), Unit("banner", 0.5f, 0.5f, 1),
                      Unit("never", 1, 1, 0, {-5001, 204})};
  }
  /// Adds the network to the World with `settings` as they are now.
  SimulatedAdNetwork& Network() {
    // The lambda reads the flag each time it is called, so a test can go offline after the network
    // has been added.
    network = &world.AddSystem<SimulatedAdNetwork>(settings, [this] { return online; });
    heard.Listen(*network);
    return *network;
  }
  /// Runs frames for `seconds` of unscaled time.
  void Run(double seconds) { world.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
  /// Loads `id` and runs until its answer came.
  void LoadAndShow(const std::string& id, bool rewarded) {
    // The pointer is null until Network() has run, so a test calls that first.
    if (rewarded) network->LoadRewardedAd(id);
    else network->LoadInterstitial(id);
    // Long enough for the slowest unit that fills, whose latency is one second.
    Run(1.1);
    ASSERT_TRUE(heard.Has("loaded " + id));
    if (rewarded) network->ShowRewardedAd(id, "placement");
    else network->ShowInterstitial(id, "placement");
    // A show is carried out in the next frame, not inside the call.
    world.Frame();
    ASSERT_NE(network->screen(), nullptr);
  }

  World world;
  SimulatedAdNetworkSettings settings;
  SimulatedAdNetwork* network = nullptr;
  bool online = true;
  Heard heard;
};

TEST_F(SimulatedNetwork, ALoadAnswersAfterItsLatencyAndNeverInsideTheCall) {
  Network().LoadInterstitial("inter");
  EXPECT_TRUE(heard.lines.empty());
  // 57 frames, three short of the second; the 6 below bring it to 63.
  Run(0.95);
  EXPECT_TRUE(heard.lines.empty()) << "answered before its one-second latency";
  Run(0.1);
  EXPECT_EQ(heard.lines, std::vector<std::string>{"loaded inter"});
}

TEST_F(SimulatedNetwork, AnUnfilledLoadReportsOneOfItsCodes) {
  Network().LoadInterstitial("never");
  Run(1.1);
  // Stops the test here if nothing was heard, since the next line reads the first entry.
  ASSERT_EQ(heard.lines.size(), 1u);
  EXPECT_TRUE(heard.lines[0] == "failed never -5001" || heard.lines[0] == "failed never 204") << heard.lines[0];
}

TEST(SimulatedNetworkDraws, FillRateAndLatencyFollowTheSettingsAndTheSeed) {
  // Each run builds its own World and network, so the seed is the only thing that differs between
  // runs.
  auto run = [](uint32_t seed) {
    World w;
    SimulatedAdNetworkSettings s;
    s.units = {Unit("half", 0.2f, 0.8f, 0.5f)};
    s.seed = seed;
    auto& n = w.AddSystem<SimulatedAdNetwork>(s);
    std::string outcomes;
    // Holds the frame of the latest answer. After an unfilled load the next request goes out with
    // no frame in between, so the old value can equal the new asking frame; waiting for at least
    // asked + 1 keeps it from passing for the new answer.
    int answered = -1;
    n.interstitialLoaded.Add([&](const std::string&) { outcomes += 'F'; answered = w.time().frameCount; });
    n.interstitialLoadFailed.Add([&](const std::string&, int) { outcomes += '.'; answered = w.time().frameCount; });
    for (int i = 0; i < 200; ++i) {
      const int asked = w.time().frameCount;
      n.LoadInterstitial("half");
      while (answered < asked + 1) w.Frame();
      // 0.2 to 0.8 s at 60 frames a second.
      EXPECT_GE(answered - asked, 12);
      // 0.8 s is 48 frames; the limit leaves one more for the frame in which the answer is
      // noticed.
      EXPECT_LE(answered - asked, 49);
      if (outcomes.back() == 'F') {  // a filled ad stays loaded until shown; show and close it
        n.ShowInterstitial("half", "");
        w.Frame();
        // 301 frames have to outlast the countdown, which is left at its default here, because a
        // press before the close button is shown does nothing.
        w.RunFrames(5 * 60 + 1);
        n.screen()->closeButton()->Press();
        w.Frame();
      }
    }
    return outcomes;
  };
  const std::string first = run(3);
  const auto fills = std::count(first.begin(), first.end(), 'F');
  // Half of 200 loads is 100, with a standard deviation of about 7, so these limits lie more than
  // four deviations out. A change to the drawing order may shift the count but should stay inside
  // them.
  EXPECT_GT(fills, 70);
  EXPECT_LT(fills, 130);
  EXPECT_EQ(run(3), first) << "the same seed must give the same answers";
  EXPECT_NE(run(4), first);
}

TEST_F(SimulatedNetwork, LoadsFailWhileOfflineAndWorkOnceBackOnline) {
  // Set before Network(), which hands the settings over.
  settings.offlineCode = -1009;
  Network();
  online = false;
  network->LoadInterstitial("inter");
  Run(1.1);
  EXPECT_TRUE(heard.Has("failed inter -1009"));

  // Going offline while the request is out fails it too.
  online = true;
  network->LoadRewardedAd("video");
  online = false;
  // The unit fills at a rate of 1, so a failure here can only come from the lost connection.
  Run(0.6);
  EXPECT_TRUE(heard.Has("failed video -1009"));

  online = true;
  // The same identifier failed above; a failed load must not stand in the way of a later one.
  network->LoadInterstitial("inter");
  Run(1.1);
  EXPECT_TRUE(heard.Has("loaded inter"));
}

TEST_F(SimulatedNetwork, ARewardedVideoRewardsOnlyAtItsEndAndClosesWhenClosePressed) {
  Network();
  LoadAndShow("video", true);
  EXPECT_EQ(heard.lines.back(), "displayed video");
  HouseAdScreen* screen = network->screen();
  EXPECT_FALSE(screen->isCloseShown());
  screen->closeButton()->Press();  // not on screen yet: does nothing
  // 9.5 s is just short of the ten-second countdown, and the 0.6 s below carry it to 10.1.
  Run(9.5);
  EXPECT_FALSE(heard.Has("reward video"));
  EXPECT_EQ(network->screen(), screen);
  Run(0.6);
  EXPECT_TRUE(heard.Has("reward video"));
  ASSERT_TRUE(network->screen()->isCloseShown());
  // The end of the countdown grants the reward but leaves the ad up; hiding waits for the press.
  EXPECT_FALSE(heard.Has("hidden video"));
  network->screen()->closeButton()->Press();
  world.Frame();
  EXPECT_EQ(network->screen(), nullptr);
  EXPECT_EQ(heard.lines.back(), "hidden video");
  EXPECT_EQ(network->totals().rewardsGranted, 1);
}

TEST_F(SimulatedNetwork, SkippingAVideoHidesItWithoutAReward) {
  Network();
  LoadAndShow("video", true);
  Run(4);
  EXPECT_FALSE(network->screen()->skipButton()->gameObject()->activeSelf()) << "skip is offered after five seconds";
  // Now 5.5 s in: past the five seconds for skip, but well before the tenth, where the reward
  // would come.
  Run(1.5);
  network->screen()->skipButton()->Press();
  world.Frame();
  EXPECT_EQ(network->screen(), nullptr);
  EXPECT_TRUE(heard.Has("hidden video"));
  EXPECT_FALSE(heard.Has("reward video"));
}

TEST_F(SimulatedNetwork, PressingTheAdsBodyCountsAClickAndKeepsItOnScreen) {
  Network();
  LoadAndShow("inter", false);
  network->screen()->body()->Press();
  world.Frame();
  EXPECT_TRUE(heard.Has("clicked inter"));
  EXPECT_NE(network->screen(), nullptr);
  EXPECT_EQ(network->totals().clicks, 1);
}

TEST_F(SimulatedNetwork, TheGameClockStandsStillBehindAnAdAndComesBackAsItWas) {
  Network();
  // Half speed rather than 1, so that a network that simply reset the clock to normal would fail
  // the last check. The one-second load must still finish within 1.1 s, which shows that latency
  // ignores the time scale.
  Time::SetTimeScale(0.5f);
  LoadAndShow("inter", false);
  EXPECT_EQ(Time::timeScale(), 0);
  // The game's clock is at 0 by now, so the countdown has to run on unscaled time or the close
  // button would never appear.
  Run(5.1);
  network->screen()->closeButton()->Press();
  world.Frame();
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_TRUE(heard.Has("hidden inter"));
}

TEST_F(SimulatedNetwork, HeadlessAnAdNobodyClosesClosesItselfASecondAfterItsCountdown) {
  Network().closesBySelf = true;
  LoadAndShow("inter", false);
  // Between the countdown's end at 5 s and the self-close at 6 s; the next run goes on to 6.1.
  Run(5.5);
  EXPECT_NE(network->screen(), nullptr);
  Run(0.6);
  EXPECT_EQ(network->screen(), nullptr);
  EXPECT_TRUE(heard.Has("hidden inter"));
}

TEST_F(SimulatedNetwork, AShowWithoutALoadedAdFailsToDisplay) {
  Network().ShowRewardedAd("video", "");
  EXPECT_TRUE(heard.lines.empty());
  world.Frame();
  // Comparing the whole list also proves that no "displayed" or "hidden" line comes with the
  // failure.
  EXPECT_EQ(heard.lines, std::vector<std::string>{"displayFailed video -24"});
  EXPECT_EQ(network->screen(), nullptr);
}

TEST_F(SimulatedNetwork, ABannerShowsAtItsEdgeOnceLoadedAndGoesWhenHiddenOrDestroyed) {
  Network().CreateBanner("banner", AdMediationService::BannerPosition::TopCenter);
  // This early request is remembered: nothing asks again after the load, yet the banner is up once
  // it has loaded.
  network->ShowBanner("banner");
  EXPECT_FALSE(network->isBannerShown()) << "nothing to show before it loaded";
  Run(0.6);
  EXPECT_TRUE(heard.Has("bannerLoaded banner"));
  ASSERT_TRUE(network->isBannerShown());
  EXPECT_TRUE(network->bannerStrip()->top());
  network->bannerStrip()->button()->Press();
  world.Frame();
  EXPECT_TRUE(heard.Has("bannerClicked banner"));
  network->HideBanner("banner");
  EXPECT_FALSE(network->isBannerShown());
  // Hiding keeps the loaded banner, so it returns at once, with no new load and no frame in
  // between. Hide, show and destroy all take effect inside the call.
  network->ShowBanner("banner");
  EXPECT_TRUE(network->isBannerShown());
  network->DestroyBanner("banner");
  EXPECT_FALSE(network->isBannerShown());
}

TEST_F(SimulatedNetwork, TheServiceIsReadyAfterItsStartUpTime) {
  settings.initSeconds = 0.3f;
  Network().InitializeSdk();
  // 15 frames, where 0.3 s takes 18; the 6 that follow make 21.
  Run(0.25);
  EXPECT_FALSE(heard.Has("ready"));
  Run(0.1);
  EXPECT_TRUE(heard.Has("ready"));
}

}  // namespace

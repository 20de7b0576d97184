// ADs: the money offer, the interstitial every five minutes of play (and
// its reset at game over), and what a finished video grants — through the
// advertising manager on the scripted ad service, answered the way the
// service answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "adnetworks/ad_networks_manager.h"
#include "adnetworks/advertising_settings.h"
#include "economy/ads.h"
#include "economy/play_field_hooks.h"
#include "economy_fixture.h"
#include "platform/services/analytics_event_log.h"
#include "support/scripted_ad_mediation_service.h"
#include "platform/services/usage_analytics.h"

namespace {

using economy_test::EconomyFixture;

/// The engine's usage events, kept in an event log file of a fresh directory.
struct RecordedEvents {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("cannonfall_ads_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::unique_ptr<AnalyticsEventLog> log;

  void Install(World& world) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    AnalyticsEventLog::Options options;
    options.directory = dir.string();
    log = std::make_unique<AnalyticsEventLog>(options);
    world.AddSystem<UsageAnalytics>(log.get()).enabled = true;
  }
  ~RecordedEvents() { std::filesystem::remove_all(dir); }
  /// How many events of that name were sent.
  int Count(const std::string& name) const {
    std::ifstream in(log->path());
    std::string line;
    int count = 0;
    while (std::getline(in, line))
      if (line.find("\"name\":\"" + name + "\"") != std::string::npos) ++count;
    return count;
  }
};

/// The boosters the play field was asked for.
float boostSet = -1;
float tapBoostSet = -1;

class AdsComponent : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    events.Install(*world);
    // The play layer's own hooks come back afterwards: other tests of this
    // program start boosters through them.
    savedBoostTime = PlayFieldHooks::setBoostTime;
    savedTapBoostTime = PlayFieldHooks::setTapBoostTime;
    PlayFieldHooks::setBoostTime = [](float s) { boostSet = s; };
    PlayFieldHooks::setTapBoostTime = [](float s) { tapBoostSet = s; };
    boostSet = tapBoostSet = -1;
    BuildScene();
    ads = GameObject::Create("ADs")->AddComponent<ADs>();
    booster = AddQuest(9, Level::Type::useBoosters, 5, 0).level;
    world->RunFrames(2);
  }
  void TearDown() override {
    PlayFieldHooks::setBoostTime = savedBoostTime;
    PlayFieldHooks::setTapBoostTime = savedTapBoostTime;
    EconomyFixture::TearDown();
  }
  void (*savedBoostTime)(float) = nullptr;
  void (*savedTapBoostTime)(float) = nullptr;
  /// The advertising with one rewarded unit on the scripted service, started and loaded.
  void StartAds() {
    service = &world->AddSystem<ScriptedAdMediationService>();
    AdNetworks::AdvertisingSettings settings;
    settings.rewardedVideos.defaultUnit.identifier = "video";
    settings.isShowBannerOverlay = false;
    GameObject::Create("AdNetworksManager")->AddComponent<AdNetworks::AdNetworksManager>(settings);
    world->RunFrames(4);
    service->sdkInitialized.Invoke({});
    world->RunFrames(8);  // the manager's 0.1 s after the service is ready
    ASSERT_TRUE(AdNetworks::AdNetworksManager::instance()->IsInitialized());
    service->rewardedLoaded.Invoke("video");
  }
  /// The service plays the requested video: displayed, rewarded when `rewarded`, hidden.
  void PlayVideo(bool rewarded) {
    ASSERT_EQ(service->CountOf("ShowRewardedAd"), ++shows) << "no video was asked for";
    service->rewardedDisplayed.Invoke("video");
    if (rewarded) service->rewardReceived.Invoke("video", {"coins", 1});
    service->rewardedHidden.Invoke("video");
    world->RunFrames(1);
    service->rewardedLoaded.Invoke("video");  // the next one is ready
  }
  bool Announced(const std::string& text) const {
    if (message->text == text) return true;
    for (const Toast::AToast& queued : toast->queue)
      if (queued.msg == text) return true;
    return false;
  }

  RecordedEvents events;
  ADs* ads = nullptr;
  Level* booster = nullptr;
  ScriptedAdMediationService* service = nullptr;
  int shows = 0;
};

TEST_F(AdsComponent, TheVideoOfferGrowsWithDamageWholeFireRateAndTheLevelSquared) {
  const struct {
    int64_t damage;
    float fireRate;
    int32_t level;
    int64_t offer;
  } cases[] = {
      {1, 2, 0, 3500},         // level 0: the least offer
      {18, 7, 10, 100800},     // 8 x 18 x 7 x 10 x 10
      {18, 2.5f, 10, 28800},   // the fire rate's fraction is dropped
      {1, 2, 5, 3500},         // 400 is below the least offer
  };
  for (const auto& c : cases) {
    stats->ballDamage = Amount(c.damage);
    stats->fireRate = c.fireRate;
    bar->level = c.level;
    EXPECT_EQ(ADs::VideoOffer(), Amount(c.offer)) << c.damage << " " << c.fireRate << " " << c.level;
  }
  // The label follows every game second.
  ads->adMoneyText = MakeText("Offer", nullptr);
  world->RunGameSeconds(1.05);
  EXPECT_EQ(ads->adMoneyText->text, "3.50K");
}

TEST_F(AdsComponent, AnInterstitialIsAskedForAfterFiveMinutesOfPlayAndGameOverRestartsTheCount) {
  world->RunGameSeconds(299);
  EXPECT_EQ(events.Count("interstitial_request "), 0);
  world->RunGameSeconds(1.5);
  EXPECT_EQ(events.Count("interstitial_request "), 1);
  EXPECT_LT(ads->adTimer, 1);

  // A button within 120 s of the last request does nothing.
  world->RunGameSeconds(100);
  ads->ShowInterstitial();
  EXPECT_EQ(events.Count("interstitial_request "), 1);
  world->RunGameSeconds(21);
  ads->ShowInterstitial();
  EXPECT_EQ(events.Count("interstitial_request "), 2);

  // Time stopped by a panel does not count; game over starts the count again.
  world->RunGameSeconds(200);
  bar->OnGameOver();
  EXPECT_EQ(ads->adTimer, 0);
  Time::SetTimeScale(0);
  world->RunFrames(600);
  EXPECT_EQ(ads->adTimer, 0);
  Time::SetTimeScale(1);
  world->RunGameSeconds(150);
  EXPECT_EQ(events.Count("interstitial_request "), 2);
}

TEST_F(AdsComponent, EachCompletedVideoGrantsItsRewardAndStepsTheBoosterQuests) {
  StartAds();
  const Amount before = stats->money;
  ads->BuyMoneyByAd();
  PlayVideo(true);
  EXPECT_EQ(stats->money, before + Amount(3500));
  EXPECT_EQ(PlayerPrefs::GetString("MONEY"), stats->money.ToString());  // saved when paid
  EXPECT_TRUE(Announced("3.50K collected"));

  ads->ShowRewardedBoost();
  PlayVideo(true);
  EXPECT_EQ(boostSet, 120);
  ads->ShowRewardedTap();
  PlayVideo(true);
  EXPECT_EQ(tapBoostSet, 60);
  EXPECT_EQ(booster->progression, 3);
  EXPECT_EQ(events.Count("video_request_money"), 1);
  EXPECT_EQ(events.Count("video_request_boost"), 1);
  EXPECT_EQ(events.Count("video_request_tap"), 1);
  const std::vector<std::string> lines = log.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Video completed - Offer a reward to the player"), 3);
}

TEST_F(AdsComponent, AVideoClosedWithoutItsRewardGrantsNothing) {
  StartAds();
  const Amount before = stats->money;
  ads->BuyMoneyByAd();
  PlayVideo(false);
  ads->ShowRewardedBoost();
  PlayVideo(false);
  EXPECT_EQ(stats->money, before);
  EXPECT_EQ(boostSet, -1);
  EXPECT_EQ(booster->progression, 0);
  EXPECT_EQ(events.Count("video_request_money"), 1) << "the request was sent all the same";
}

TEST_F(AdsComponent, AMoneyVideoPaysWhatWasOfferedWhenItWasAskedFor) {
  StartAds();
  const Amount before = stats->money;
  bar->level = 2;
  const Amount bonus = Amount(2) * bar->GetCoinsForLevel();
  bar->DoubleMoney();
  // While it plays, something else prepares another amount (the offline video's).
  ads->moneyToAdd = Amount(99);
  PlayVideo(true);
  EXPECT_EQ(stats->money, before + bonus);
}

}  // namespace

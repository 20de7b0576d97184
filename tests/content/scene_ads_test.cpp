// Rewarded videos in the main scene, end to end: a button, the advertising
// manager, the simulated network's full-screen ad run out on the manual
// clock, its close pressed, and the reward paid and announced — also at a
// level-up, where the game's time stands still. The banner waits for the
// splash.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adnetworks/ad_networks_manager.h"
#include "economy/ads.h"
#include "economy/amount_display.h"
#include "economy/level.h"
#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "economy/toast.h"
#include "content/content_library.h"
#include "platform/engine/game_object.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/services/simulated_ads/banner_strip.h"
#include "platform/services/simulated_ads/house_ad_screen.h"
#include "platform/services/simulated_ads/simulated_ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "play/game_manager.h"
#include "scene_fixture.h"

namespace {

class SceneAds : public scene_test::MainSceneFixture {
 protected:
  /// Past the splash, the advertising started and a rewarded video loaded;
  /// the field paused, so no hit changes the money behind the test's back.
  void SetUpVideo() {
    world->RunGameSeconds(3.2);
    network = systems.ads;
    ASSERT_NE(network, nullptr);
    auto* ads = AdNetworks::AdNetworksManager::instance();
    for (int i = 0; i < 60 * 60 && !(ads->IsInitialized() && ads->RewardedVideoLoaded("")); ++i) world->Frame();
    ASSERT_TRUE(ads->RewardedVideoLoaded("")) << "no rewarded video loaded within a minute";
    GameManager::_instance->Pause(true);
    stats = Statistics::_instance.get();
  }
  void Press(const std::string& name) { scene_test::MainSceneFixture::Press(name, 1); }
  /// Runs the video on screen to its end and presses its close button.
  void WatchToTheEnd() {
    // The ad-break popup hands the loaded video on within a few frames.
    for (int i = 0; i < 10 && !network->screen(); ++i) world->Frame();
    HouseAdScreen* screen = network->screen();
    ASSERT_NE(screen, nullptr) << "the video is not on screen";
    ASSERT_TRUE(screen->rewarded());
    EXPECT_EQ(Time::timeScale(), 0) << "the game stands still behind the ad";
    world->RunFrames(static_cast<int>(content().network.rewardedSeconds * 60) + 2);
    ASSERT_TRUE(screen->isCloseShown());
    screen->closeButton()->Press();
    world->RunFrames(2);
    EXPECT_EQ(network->screen(), nullptr);
  }
  /// Whether the message is on screen or waiting in the queue.
  static bool Announced(const std::string& message) {
    Toast* toast = Toast::instance.get();
    for (const Toast::AToast& queued : toast->queue)
      if (queued.msg == message) return true;
    Text* shown = toast->messageTransform->gameObject()->GetComponent<Text>();
    return toast->isShowing && shown && shown->text == message;
  }
  const AdsContent& content() {
    if (!content_) content_ = std::make_unique<GameContent>(GameContent::Load(GameContent::DefaultAssetsDir()));
    return content_->ads;
  }
  int32_t BoosterQuestProgress() const {
    for (const Ref<Level>& row : stats->levels)
      if (row->type == Level::Type::useBoosters) return row->progression;
    return -1;
  }

  SimulatedAdNetwork* network = nullptr;
  Statistics* stats = nullptr;
  std::unique_ptr<GameContent> content_;
};

TEST_F(SceneAds, TheMoneyVideoPaysItsOfferOnceTheAdRanToItsEndAndWasClosed) {
  SetUpVideo();
  // The booster quests count from level 3; the offer is still the least one there.
  LevelBar::_instance->level = 3;
  world->RunFrames(1);
  const Amount offer = ADs::VideoOffer();
  ASSERT_EQ(offer, Amount(3500));
  EXPECT_EQ(ADs::_instance->adMoneyText->text, "3.50K");
  const Amount before = stats->money;
  const int32_t quest = BoosterQuestProgress();

  Press("Money video");
  WatchToTheEnd();
  EXPECT_EQ(stats->money, before + offer);
  EXPECT_TRUE(Announced("3.50K collected"));
  EXPECT_EQ(BoosterQuestProgress(), quest + 1);
  EXPECT_EQ(Time::timeScale(), 1);

  // One video, one payment: nothing more arrives later.
  world->RunFrames(120);
  EXPECT_EQ(stats->money, before + offer);
}

TEST_F(SceneAds, DoubleMoneyAtALevelUpIsPaidWhileTimeStandsStillAndClosesTheWindow) {
  SetUpVideo();
  LevelBar* bar = LevelBar::_instance.get();
  bar->destroyedBlocks = bar->allBlocksToUpgrade;
  world->RunFrames(2);
  ASSERT_TRUE(bar->upgradePanel->activeSelf());
  ASSERT_EQ(Time::timeScale(), 0);
  const Amount bonus = bar->GetCoinsForLevel();
  const Amount before = stats->money;

  Press("Double");
  WatchToTheEnd();
  EXPECT_EQ(stats->money, before + Amount(2) * bonus);
  EXPECT_TRUE(Announced(AmountDisplay::GetSuffix(Amount(2) * bonus) + " collected"));
  EXPECT_FALSE(bar->upgradePanel->activeSelf());
  EXPECT_FALSE(bar->upgradeEffect->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(SceneAds, ASkippedDoubleMoneyVideoPaysNothingAndLeavesTheLevelUpWindowOpen) {
  SetUpVideo();
  LevelBar* bar = LevelBar::_instance.get();
  bar->destroyedBlocks = bar->allBlocksToUpgrade;
  world->RunFrames(2);
  const Amount before = stats->money;

  Press("Double");
  for (int i = 0; i < 10 && !network->screen(); ++i) world->Frame();
  ASSERT_NE(network->screen(), nullptr);
  world->RunFrames(6 * 60);
  network->screen()->skipButton()->Press();
  world->RunFrames(2);
  EXPECT_EQ(network->screen(), nullptr);
  EXPECT_EQ(stats->money, before);
  EXPECT_TRUE(bar->upgradePanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0) << "the window still holds the game";
  Press("Continue");
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(SceneAds, TheBannerShowsAtStartAndTheTopPanelMakesRoomForIt) {
  world->RunGameSeconds(3.2);
  for (int i = 0; i < 10 * 60 && !systems.ads->isBannerShown(); ++i) world->Frame();
  ASSERT_TRUE(systems.ads->isBannerShown());
  EXPECT_TRUE(systems.ads->bannerStrip()->top());
  world->RunFrames(1);
  RectTransform* hud = GameObject::Find("Top Panel")->GetComponent<RectTransform>();
  EXPECT_LT(hud->anchoredPosition().y, 0) << "the top panel stays under the banner";
}

/// The banner is loaded well before the splash lifts, and still waits for
/// it: the splash is never covered by an advertisement.
void ExpectTheBannerOnlyAfterTheSplash(World& world, SimulatedAdNetwork* network) {
  ASSERT_NE(network, nullptr);
  GameObject* splash = GameObject::Find("Splash");
  ASSERT_NE(splash, nullptr);
  int frames = 0;
  for (; splash->activeInHierarchy() && frames < 10 * 60; ++frames) {
    ASSERT_FALSE(network->isBannerShown()) << "a banner over the splash at frame " << frames;
    world.Frame();
  }
  ASSERT_FALSE(splash->activeInHierarchy()) << "the splash never lifted";
  EXPECT_TRUE(AdNetworks::AdNetworksManager::instance()->IsInitialized()) << "the advertising was ready under the splash";
  for (int i = 0; i < 60 && !network->isBannerShown(); ++i) world.Frame();
  EXPECT_TRUE(network->isBannerShown()) << "the banner comes within a second of the splash lifting";
}

TEST_F(SceneAds, TheBannerWaitsUntilTheSplashHasLifted) { ExpectTheBannerOnlyAfterTheSplash(*world, systems.ads); }

class SceneAdsFirstLaunch : public SceneAds {
 protected:
  SceneAdsFirstLaunch() { firstLaunch = true; }
};

TEST_F(SceneAdsFirstLaunch, TheBannerWaitsUntilTheSplashHasLiftedOnTheFirstLaunchToo) {
  ExpectTheBannerOnlyAfterTheSplash(*world, systems.ads);
}

/// The scene started with the service key and app id given on the command line.
class SceneAdsSecrets : public scene_test::MainSceneFixture {
 protected:
  void SetUp() override {
    previous = Settings::Current();
    Settings::SetCurrent(Settings::Load(GameContent::DefaultAssetsDir() + "/settings.json",
                                        {"--set", "adsServiceKey=sk-7f3c9a-ZX81", "--set", "adsAppKey=ca-app-pub-4242~17"}));
    MainSceneFixture::SetUp();
  }
  void TearDown() override {
    MainSceneFixture::TearDown();
    Settings::SetCurrent(previous);
  }
  Settings previous;
};

TEST_F(SceneAdsSecrets, TheServiceKeyAndAppIdReachTheManagerButNeverTheLog) {
  world->RunGameSeconds(10);
  auto* ads = AdNetworks::AdNetworksManager::instance();
  ASSERT_TRUE(ads->IsInitialized());
  EXPECT_EQ(ads->maxSdkKey, "sk-7f3c9a-ZX81");
  EXPECT_EQ(ads->googleAppId, "ca-app-pub-4242~17");
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("sk-7f3c9a-ZX81"), std::string::npos) << line;
    EXPECT_EQ(line.find("ca-app-pub-4242"), std::string::npos) << line;
  }
  const std::string dump = Settings::Current().Dump();
  EXPECT_EQ(dump.find("sk-7f3c9a-ZX81"), std::string::npos);
  EXPECT_EQ(dump.find("ca-app-pub-4242"), std::string::npos);
}

}  // namespace

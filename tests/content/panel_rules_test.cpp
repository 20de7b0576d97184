// Windows that never hide danger: panels that open together show one at a
// time, and panels that cover the field hold the waves through the game's
// own pause.
#include <functional>
#include <memory>
#include <string>

#include "adnetworks/loading_screen_popup.h"
#include "content/consent_form.h"
#include "platform/services/desktop/desktop_native_dialogs.h"
#include "platform/services/simulated_ads/house_ad_screen.h"
#include "platform/engine/time.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_cover.h"

#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "content/pause_button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/settings.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "play/game_manager.h"
#include "scene_fixture.h"
#include "support/settings_override.h"
#include "services/vpn_checker_controller.h"

namespace scene_test {
namespace {

class PanelRules : public MainSceneFixture {
 protected:
  /// The welcome-back reward's panel, two levels above its amount.
  GameObject* OfflinePanel() {
    return Statistics::_instance->offlineIncomeText->transform()->parent()->parent()->gameObject();
  }
  bool Paused() const { return GameManager::_instance && GameManager::_instance->isPaused; }
  /// Past the splash, with the waves running.
  void Play() {
    world->RunFrames(4 * 60);
    ASSERT_FALSE(Paused());
  }
};

TEST_F(PanelRules, WindowsOpenedTogetherShowOneAtATimeInTheirOrder) {
  Play();
  GameObject* offline = OfflinePanel();
  GameObject* levelUp = LevelBar::_instance->upgradePanel.get();
  ASSERT_NE(levelUp, nullptr);
  // The welcome-back reward and a level-up in the same frame: the level-up first.
  offline->SetActive(true);
  levelUp->SetActive(true);
  world->RunFrames(1);
  EXPECT_TRUE(levelUp->activeSelf());
  EXPECT_FALSE(offline->activeSelf());

  // Closing the one in front brings the next.
  levelUp->SetActive(false);
  world->RunFrames(1);
  EXPECT_TRUE(offline->activeSelf());
  offline->SetActive(false);
  world->RunFrames(3);
  EXPECT_FALSE(offline->activeSelf());
  EXPECT_FALSE(levelUp->activeSelf());
}

TEST_F(PanelRules, AWindowOpeningLaterWaitsForTheOneInFront) {
  Play();
  GameObject* offline = OfflinePanel();
  GameObject* gameOver = LevelBar::_instance->gameOverPanel.get();
  offline->SetActive(true);
  world->RunFrames(2);
  gameOver->SetActive(true);
  world->RunFrames(1);
  EXPECT_TRUE(offline->activeSelf()) << "the window in front stays";
  EXPECT_FALSE(gameOver->activeSelf());
  Press("Collect");
  EXPECT_TRUE(gameOver->activeSelf());
}

TEST_F(PanelRules, CoveringPanelsHoldTheWavesWhileOpen) {
  Play();
  struct Case {
    const char* open;   // the button that opens the panel
    const char* close;  // the button that closes it
  };
  for (const Case& c : {Case{"Settings", "Settings"}, Case{"Quests tab", "Upgrades tab"}}) {
    Press(c.open);
    EXPECT_TRUE(Paused()) << c.open;
    Press(c.close);
    EXPECT_FALSE(Paused()) << c.close;
  }
}

TEST_F(PanelRules, AGamePausedByThePlayerStaysPausedAfterThePanelCloses) {
  Play();
  GameManager::_instance->Pause(true);
  Press("Settings");
  Press("Settings");
  EXPECT_TRUE(Paused());
}

TEST_F(PanelRules, ThePausedCaptionIsNeverDrawnOverAPanel) {
  Play();
  std::vector<PauseButton*> pause = FindObjectsOfTypeAll<PauseButton>();
  ASSERT_EQ(pause.size(), 1u);
  GameObject* caption = pause[0]->pausedCaption.get();
  struct Case {
    const char* what;
    bool playerPaused;
  };
  for (const Case& c : {Case{"a pause the panel made", false}, Case{"the player's own pause", true}}) {
    if (c.playerPaused) Press("Pause");
    EXPECT_EQ(caption->activeSelf(), c.playerPaused) << c.what;
    Press("Quests tab");
    EXPECT_TRUE(Paused()) << c.what;
    EXPECT_FALSE(caption->activeSelf()) << c.what << ": the quest list is not crossed out";
    Press("Upgrades tab");
    EXPECT_EQ(caption->activeSelf(), c.playerPaused) << c.what;
  }
}

TEST_F(PanelRules, TheSplashHoldsTheFirstWaveOnALaterLaunch) {
  // Not the first launch: no tutorial holds the waves, the splash must.
  world->RunFrames(10);
  ASSERT_FALSE(GameManager::_instance->firstLaunch);
  ASSERT_TRUE(GameManager::_instance->prevWaveCenter) << "the first wave is there";
  EXPECT_TRUE(Paused()) << "under the splash";
  const float entered = GameManager::_instance->prevWaveCenter->position().y;
  world->RunFrames(2 * 60);
  EXPECT_EQ(GameManager::_instance->prevWaveCenter->position().y, entered) << "it has not moved under the splash";

  // The frame the splash goes, the game goes on, without a glimpse of the "PAUSED" caption.
  std::vector<PauseButton*> pause = FindObjectsOfTypeAll<PauseButton>();
  ASSERT_EQ(pause.size(), 1u);
  GameObject* caption = pause[0]->pausedCaption.get();
  ASSERT_NE(caption, nullptr);
  GameObject* splash = GameObject::Find("Splash");
  ASSERT_NE(splash, nullptr);
  for (int frame = 0; frame < 2 * 60 && splash->activeSelf(); ++frame) world->RunFrames(1);
  ASSERT_FALSE(splash->activeSelf());
  EXPECT_FALSE(Paused()) << "after the splash";
  EXPECT_FALSE(caption->activeSelf());
  world->RunFrames(90);
  EXPECT_LT(GameManager::_instance->prevWaveCenter->position().y, entered) << "it falls once the splash is gone";
}

TEST_F(PanelRules, EveryScreenCoverHoldsTheWavesWhileItStands) {
  Play();
  struct Case {
    const char* what;
    std::function<void()> open;
    std::function<void()> close;
  };
  std::unique_ptr<HouseAdScreen> ad;
  const Case cases[] = {
      {"the consent form", [] { ConsentForm::Show([](bool) {}); },
       [] { Destroy(GameObject::Find("ConsentForm")); }},
      {"a native dialog", [] { DesktopNativeDialogs::Draw({"Rate us", "Do you like the game?", {}, nullptr, ""}, {}); },
       [] { Destroy(GameObject::Find("NativeDialog")); }},
      {"the ad-break popup", [] { LoadingScreenPopup::instance()->SetState(true); },
       [] { LoadingScreenPopup::instance()->SetState(false); }},
      {"a full-screen ad", [&ad] { ad = std::make_unique<HouseAdScreen>(false, 5, 3); }, [&ad] { ad.reset(); }},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(Paused()) << c.what;
    c.open();
    world->RunFrames(2);
    EXPECT_TRUE(ScreenCover::AnyShown()) << c.what;
    EXPECT_TRUE(Paused()) << c.what << " holds the waves";
    const float y = GameManager::_instance->prevWaveCenter->position().y;
    world->RunFrames(60);
    EXPECT_EQ(GameManager::_instance->prevWaveCenter->position().y, y) << c.what << ": nothing falls behind it";
    c.close();
    world->RunFrames(2);
    EXPECT_FALSE(Paused()) << c.what << " gone: the waves go on";
  }
}

class FirstLaunchPanelRules : public PanelRules {
 protected:
  void SetUp() override {
    firstLaunch = true;
    PanelRules::SetUp();
  }
};

TEST_F(FirstLaunchPanelRules, TheTutorialCountsOnlyWhileItIsSeenAndTheGameRuns) {
  world->RunFrames(1);
  GameManager* gm = GameManager::_instance.get();
  ASSERT_TRUE(gm->firstLaunch);
  // The consent form stands over the tutorial from the start, for much longer than the tutorial lasts.
  ConsentForm::Show([](bool) {});
  world->RunFrames(30 * 60);
  ASSERT_NE(gm->tutorialMsg, nullptr);
  EXPECT_TRUE(gm->tutorialMsg->activeSelf()) << "the tutorial waits for the player to see it";
  EXPECT_TRUE(gm->firstLaunch) << "no wave came behind the form";
  EXPECT_EQ(LevelBar::_instance->destroyedBlocks, 0);
  Destroy(GameObject::Find("ConsentForm"));
  // The splash has long gone: the tutorial now runs its eight seconds in view.
  world->RunFrames(static_cast<int>(GameManager::kTutorialSeconds * 60) - 30);
  EXPECT_TRUE(gm->firstLaunch) << "not before its eight seconds were seen";
  world->RunFrames(60);
  EXPECT_FALSE(gm->firstLaunch);
  EXPECT_FALSE(gm->tutorialMsg->activeSelf());
}

class LevelUpDueAtStart : public PanelRules {
 protected:
  void SetUp() override {
    // A save whose bar is full: the level-up is taken on the first frame, under the splash.
    PlayerPrefs::SetInt(Statistics::kDestroyedBlocksKey, LevelBar::BlocksToUpgrade(0));
    PanelRules::SetUp();
  }
};

TEST_F(LevelUpDueAtStart, TheSplashLiftsAndTheLevelUpShowsAfterIt) {
  GameObject* splash = GameObject::Find("Splash");
  ASSERT_NE(splash, nullptr);
  world->RunFrames(5);
  ASSERT_EQ(Time::timeScale(), 0) << "the level-up stopped time";
  world->RunFrames(4 * 60);
  EXPECT_FALSE(splash->activeSelf()) << "the splash does not wait for stopped game time";
  GameObject* levelUp = LevelBar::_instance->upgradePanel.get();
  ASSERT_NE(levelUp, nullptr);
  EXPECT_TRUE(levelUp->activeInHierarchy()) << "the level-up is in view once the splash has gone";
  EXPECT_EQ(LevelBar::_instance->level, 1);
}

TEST_F(PanelRules, TheFirstWaveIsInViewWhenTheSplashLifts) {
  GameObject* splash = GameObject::Find("Splash");
  ASSERT_NE(splash, nullptr);
  for (int frame = 0; frame < 5 * 60 && splash->activeSelf(); ++frame) world->RunFrames(1);
  ASSERT_FALSE(splash->activeSelf());
  // The field's top edge: the top panel's lower edge, in the world.
  const auto corners = GameObject::Find("Top Panel")->GetComponent<RectTransform>()->GetWorldCorners();
  const float fieldTop = Camera::main()->ScreenToWorldPoint(corners[0]).y;
  int inView = 0;
  for (const Ref<GameObject>& block : GameManager::_instance->blocks)
    if (block && block->transform()->position().y < fieldTop) ++inView;
  EXPECT_GE(inView, 10) << "blocks to aim at from the first moment";
  // None of them is near the bottom yet.
  for (const Ref<GameObject>& block : GameManager::_instance->blocks) {
    if (!block) continue;
    EXPECT_GT(block->transform()->position().y, 0) << "the first wave leaves time to play";
  }
}

class GatedPanelRules : public PanelRules {
 protected:
  /// The gate asks even without a window.
  SettingsOverride gate{"vpnGateHeadless", true};
  /// The VPN gate's overlay; the gate makes it before the first frame.
  GameObject* Overlay() {
    std::vector<VpnCheckerController*> gates = FindObjectsOfTypeAll<VpnCheckerController>();
    return gates.size() == 1 ? gates[0]->_panel.get() : nullptr;
  }
};

TEST_F(GatedPanelRules, TheVpnOverlayHoldsTheWavesWhileItStands) {
  Play();
  GameObject* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_FALSE(overlay->activeSelf()) << "no VPN here: the test passed";
  // The gate tests again (a return to the foreground) and its overlay stands over the field.
  overlay->SetActive(true);
  world->RunFrames(2);
  EXPECT_TRUE(Paused());
  overlay->SetActive(false);
  world->RunFrames(2);
  EXPECT_FALSE(Paused()) << "the test passed: the waves go on";

  // A pause the player made stays theirs.
  GameManager::_instance->Pause(true);
  overlay->SetActive(true);
  world->RunFrames(2);
  overlay->SetActive(false);
  world->RunFrames(2);
  EXPECT_TRUE(Paused());
}

class FirstLaunchPanels : public PanelRules {
 protected:
  FirstLaunchPanels() { firstLaunch = true; }
};

TEST_F(FirstLaunchPanels, TheTutorialIsSeenForItsWholeTimeAfterTheSplash) {
  GameObject* tutorial = GameManager::_instance->tutorialMsg.get();
  ASSERT_NE(tutorial, nullptr);
  // The splash lasts three seconds; the message then stays eight more.
  world->RunFrames(static_cast<int>(3.1 * 60));
  ASSERT_TRUE(tutorial->activeInHierarchy());
  world->RunFrames(static_cast<int>(7.5 * 60));
  EXPECT_TRUE(tutorial->activeInHierarchy()) << "still up ten and a half seconds in";
  EXPECT_TRUE(GameManager::_instance->firstLaunch) << "no wave before the tutorial ends";
  world->RunFrames(2 * 60);
  EXPECT_FALSE(tutorial->activeInHierarchy());
}

}  // namespace
}  // namespace scene_test

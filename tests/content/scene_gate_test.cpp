// The main scene's gate and engagement pieces: the VPN gate's overlay above
// every other canvas (banner and splash included), the social-login button
// on the settings panel, and level-ups counted by the rate-us flow.
#include <gtest/gtest.h>

#include "economy/level_bar.h"
#include "platform/engine/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "popups/rate_us_popup_controller.h"
#include "scene_fixture.h"
#include "support/settings_override.h"
#include "services/korv_facebook_login_button.h"
#include "services/vpn_checker_controller.h"

namespace scene_test {
namespace {

class SceneGate : public MainSceneFixture {
 protected:
  /// The gate asks even without a window.
  SettingsOverride gate{"vpnGateHeadless", true};
};

TEST_F(SceneGate, TheGateOverlayIsAboveEveryOtherCanvas) {
  world->RunFrames(3);
  std::vector<VpnCheckerController*> gates = FindObjectsOfTypeAll<VpnCheckerController>();
  ASSERT_EQ(gates.size(), 1u);
  ASSERT_TRUE(gates[0]->_panel);
  const Canvas* overlay = gates[0]->_panel->GetComponent<Canvas>();
  ASSERT_NE(overlay, nullptr);
  for (const Canvas* canvas : FindObjectsOfTypeAll<Canvas>()) {
    if (canvas == overlay || canvas->gameObject()->name == "NativeDialog") continue;
    EXPECT_LT(canvas->sortingOrder, overlay->sortingOrder) << canvas->gameObject()->name;
  }
}

TEST_F(SceneGate, TheSettingsPanelCarriesTheLoginButtonAndLevelUpsCountForRateUs) {
  std::vector<KorvFacebookLoginButton*> logins = FindObjectsOfTypeAll<KorvFacebookLoginButton>();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_NE(logins[0]->GetComponentInChildren<Button>(true), nullptr);

  world->RunFrames(2);
  RateUsPopupController* rate = RateUsPopupController::instance();
  const int32_t before = rate->eventsCounter();
  std::vector<LevelBar*> bars = FindObjectsOfType<LevelBar>();
  ASSERT_EQ(bars.size(), 1u);
  bars[0]->destroyedBlocks = LevelBar::BlocksToUpgrade(bars[0]->level);
  world->Frame();
  EXPECT_EQ(rate->eventsCounter(), before + 1);
}

}  // namespace
}  // namespace scene_test

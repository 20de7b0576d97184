// The consent form of a windowed run: shown on the first run over the
// scene, its answer reaching the consent component by name and switching
// the usage analytics, and remembered so the next run asks no more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/services/usage_analytics.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scene_fixture.h"
#include "services/gdpr_consent.h"
#include "support/temporary_folder.h"

namespace scene_test {
namespace {

class ConsentFormTest : public MainSceneFixture {
 protected:
  ConsentFormTest() {
    display = PlatformSystems::Display::Offscreen;
    services.headless = false;
    services.dataDir = folder.path();
  }
  /// The form's button captioned `caption`, or null when no form is up.
  Button* FormButton(const std::string& name) {
    GameObject* form = GameObject::Find("ConsentForm");
    if (!form) return nullptr;
    for (Button* button : form->GetComponentsInChildren<Button>())
      if (button->gameObject()->name == name) return button;
    return nullptr;
  }
  TemporaryFolder folder;
};

TEST_F(ConsentFormTest, TheFirstRunAsksAndTheAnswerSwitchesAnalyticsAndIsRemembered) {
  world->RunFrames(30);
  ASSERT_NE(FormButton("Accept"), nullptr);
  ASSERT_NE(FormButton("Decline"), nullptr);
  if (const char* path = std::getenv("CANNONFALL_SCENE_PNG"))
    backend()->SavePng(std::string(path) + "_consent.png");
  GDPRConsent* consent = GDPRConsent::instance();
  ASSERT_NE(consent, nullptr);
  EXPECT_FALSE(consent->_isConsentAnalyticsSet());
  EXPECT_FALSE(UsageAnalytics::Current()->enabled);

  FormButton("Accept")->Press();
  world->RunFrames(2);
  EXPECT_EQ(GameObject::Find("ConsentForm"), nullptr);
  EXPECT_TRUE(consent->_isConsentAds());
  EXPECT_TRUE(consent->_isConsentAnalytics());
  EXPECT_TRUE(UsageAnalytics::Current()->enabled);
  EXPECT_TRUE(std::filesystem::exists(folder / "consent.json"));
}

TEST_F(ConsentFormTest, DecliningKeepsAnalyticsOffAndTheNextRunAnswersWithoutAForm) {
  world->RunFrames(30);
  ASSERT_NE(FormButton("Decline"), nullptr);
  FormButton("Decline")->Press();
  world->RunFrames(2);
  EXPECT_TRUE(GDPRConsent::instance()->_isConsentAnalyticsSet());
  EXPECT_FALSE(GDPRConsent::instance()->_isConsentAnalytics());
  EXPECT_FALSE(UsageAnalytics::Current()->enabled);

  // A second run of the same installation.
  TearDown();
  SetUp();
  world->RunFrames(30);
  EXPECT_EQ(GameObject::Find("ConsentForm"), nullptr);
  EXPECT_TRUE(GDPRConsent::instance()->_isConsentAnalyticsSet());
  EXPECT_FALSE(GDPRConsent::instance()->_isConsentAnalytics());
}

}  // namespace
}  // namespace scene_test

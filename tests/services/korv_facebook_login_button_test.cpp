// The social-login button: a successful login counted and reported once and
// the button hidden then and at the next start; a cancelled one changing
// nothing; app activation at creation and on resume only.
#include "services/korv_facebook_login_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "support/scripted_http_client.h"
#include "support/scripted_advertising_id_service.h"
#include "support/scripted_social_login.h"
#include "platform/ui/button.h"
#include "services/network_stats_sender.h"
#include "support/settings_override.h"

namespace {

// Members are destroyed in reverse order, so the world, with its components and scripted services,
// goes before the preference store and the server setting they use. The three references point
// into the world and have to stay below it.
class SocialLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::SetIdentifier("com.cannonfall.test");
    PlayerPrefs::SetStore(prefs.get());
    // The sender holds reports until the advertising identifier is answered. Creating it here and
    // answering between two frames gets that wait over, so a login's report can go out within the
    // single frame the test runs.
    NetworkStatsSender::instance();
    world.Frame();
    advertising.Answer("ad-1");
    world.Frame();
  }
  // prefs is freed only after this runs, so the global pointer to it is cleared here; otherwise it
  // would dangle into the next test.
  void TearDown() override { PlayerPrefs::SetStore(nullptr); }
  SettingsOverride server{"statsServerHost", "http://127.0.0.1:8787"};
  /// The settings panel's login: the component with its button below it.
  KorvFacebookLoginButton* Panel() {
    GameObject* login = GameObject::Create("Login");
    GameObject* buttonObject = GameObject::Create("Login Button");
    buttonObject->transform()->SetParent(login->transform());
    button = buttonObject->AddComponent<Button>();
    // Added last, when the button is already a child, so the component starts with its hierarchy
    // complete. The button member is replaced on each call and refers to the newest panel.
    KorvFacebookLoginButton* component = login->AddComponent<KorvFacebookLoginButton>();
    world.Frame();
    return component;
  }
  int Reports() const {
    // Counts only addresses with the type=fb_login pair, so other reports do not affect the
    // result.
    int count = 0;
    for (const HttpRequest& request : http.requests())
      if (request.url.find("type=fb_login") != std::string::npos) ++count;
    return count;
  }

  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::InMemory();
  World world;
  ScriptedHttpClient& http = world.AddSystem<ScriptedHttpClient>();
  ScriptedAdvertisingIdService& advertising = world.AddSystem<ScriptedAdvertisingIdService>();
  ScriptedSocialLogin& sdk = world.AddSystem<ScriptedSocialLogin>();
  Button* button = nullptr;
};

TEST_F(SocialLoginTest, ASuccessfulLoginIsCountedReportedOnceAndHidesTheButtonForGood) {
  KorvFacebookLoginButton* login = Panel();
  ASSERT_TRUE(button->gameObject()->activeSelf());
  login->Login();
  EXPECT_TRUE(sdk.lastPermissions.empty());
  ASSERT_TRUE(sdk.AnswerLogin(std::string("token-1")));
  world.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt("facebook_logins_count"), 1);
  EXPECT_FALSE(button->gameObject()->activeSelf());
  ASSERT_EQ(Reports(), 1);
  EXPECT_NE(http.requests().back().url.find("&type=fb_login&is_new_record=True"), std::string::npos);

  // The next start: a scene that shows the button finds it hidden.
  Destroy(login->gameObject());
  world.Frame();
  Panel();
  // This is the second panel's button; the stored count of 1 is what remains of the first login.
  EXPECT_FALSE(button->gameObject()->activeSelf());
  EXPECT_EQ(Reports(), 1);
}

TEST_F(SocialLoginTest, ACancelledLoginChangesNothing) {
  KorvFacebookLoginButton* login = Panel();
  login->Login();
  ASSERT_TRUE(sdk.AnswerLogin(std::nullopt));
  world.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt("facebook_logins_count", 0), 0);
  // The read above gives 0 for a missing key and for a stored zero alike; this shows that nothing
  // was written at all.
  EXPECT_FALSE(PlayerPrefs::HasKey("facebook_logins_count"));
  EXPECT_TRUE(button->gameObject()->activeSelf());
  EXPECT_EQ(Reports(), 0);
}

TEST_F(SocialLoginTest, ActivationAtCreationAfterInitialisationAndOnResumeOnly) {
  Panel();
  EXPECT_EQ(sdk.initCalls, 1);
  EXPECT_EQ(sdk.activations, 0);  // waits for the initialisation
  sdk.FinishInit();
  EXPECT_EQ(sdk.activations, 1);
  world.SendApplicationPause(true);
  EXPECT_EQ(sdk.activations, 1);
  // Passing false is the resume: activations go from 1 to 2, while the initialisation is not
  // repeated.
  world.SendApplicationPause(false);
  EXPECT_EQ(sdk.activations, 2);
  EXPECT_EQ(sdk.initCalls, 1);
}

}  // namespace

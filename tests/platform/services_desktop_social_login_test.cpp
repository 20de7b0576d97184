// The desktop's social login: a login dialog that grants a local token or
// none, and the initialise and activate-app calls logged.
#include "platform/services/desktop/desktop_social_login.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "support/scripted_native_dialogs.h"

namespace {

// Replaces the drawn dialogs with scripted ones, so a test starts a login, picks a button by index
// and reads the outcome from results.
class DesktopSocialLoginTest : public ::testing::Test {
 protected:
  World world;
  ScriptedNativeDialogs& dialogs = world.AddSystem<ScriptedNativeDialogs>();
  DesktopSocialLogin login;
  // One entry for each finished login, in order; nullopt stands for a login that granted no token.
  std::vector<std::optional<std::string>> results;
  LogCapture log;
  void LogIn() {
    login.LogInWithReadPermissions({}, [this](const std::optional<std::string>& token) { results.push_back(token); });
  }
};

TEST_F(DesktopSocialLoginTest, LoggingInGrantsAFreshLocalTokenThatIsNeverLogged) {
  LogIn();
  // Fixes the button order that the indices rely on: 0 is Cancel and 1 is Log in.
  ASSERT_EQ(dialogs.Captions(), (std::vector<std::string>{"Cancel", "Log in"}));
  dialogs.Choose(1);
  LogIn();
  dialogs.Choose(1);
  ASSERT_EQ(results.size(), 2u);
  // Both tokens must exist before the lines below dereference them.
  ASSERT_TRUE(results[0] && results[1]);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the token has this prefix.
  EXPECT_EQ(results[0]->rfind("local-", 0), 0u);
  EXPECT_NE(*results[0], *results[1]);
  EXPECT_FALSE(log.ContainsPart(*results[0]));
}

TEST_F(DesktopSocialLoginTest, CancelAndDismissalGrantNothing) {
  LogIn();
  dialogs.Choose(0);
  LogIn();
  dialogs.Dismiss();
  // Cancelling and dismissing each report exactly once, and with the same empty result.
  EXPECT_EQ(results, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
}

TEST_F(DesktopSocialLoginTest, InitialiseCompletesInALaterFrameAndActivationIsLogged) {
  bool done = false;
  EXPECT_FALSE(login.IsInitialized());
  // The callback must wait for a frame, so done is still false right after the call.
  login.Init([&] { done = true; });
  EXPECT_FALSE(done);
  world.Frame();
  EXPECT_TRUE(done);
  EXPECT_TRUE(login.IsInitialized());
  login.ActivateApp();
  EXPECT_TRUE(log.Contains("Social login: initialise"));
  EXPECT_TRUE(log.Contains("Social login: activate app"));
}

}  // namespace

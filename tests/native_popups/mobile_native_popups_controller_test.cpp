// The native popup wrapper: buttons in the order given, empty callbacks
// skipped, dismissal, the rating dialog opening the store page before its
// callback, and the store address.
#include "native_popups/mobile_native_popups_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "support/scripted_native_dialogs.h"
#include "support/settings_override.h"

namespace {

class NativePopupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings settings;
    settings.Set("storeLinkPrefix", std::string("https://store.example/apps/"));
    settingsOverride.Replace(settings);
    Application::SetIdentifier("com.cannonfall.test");
  }
  SettingsOverride settingsOverride;

  // Must be declared first: the two initialisers below add a system to this world and create the
  // controller in it.
  World world;
  ScriptedNativeDialogs& dialogs = world.AddSystem<ScriptedNativeDialogs>();
  MobileNativePopupsController* popups = MobileNativePopupsController::instance();
  std::vector<std::string> calls;
  MobileNativePopupsController::Action Record(std::string name) {
    // name is captured by value because the callback runs after Record has returned.
    return [this, name] { calls.push_back(name); };
  }
};

TEST_F(NativePopupsTest, ButtonsKeepTheirOrderAndEachRunsItsOwnCallback) {
  popups->ShowDialog("", "Do you like the game?", "No", "Yes", Record("no"), Record("yes"), Record("dismiss"));
  ASSERT_EQ(dialogs.Captions(), (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(dialogs.open.back().title, "");
  // Choices count from 0, so 1 is "Yes". Neither the other button nor the dismissal may add to
  // calls.
  ASSERT_TRUE(dialogs.Choose(1));
  EXPECT_EQ(calls, (std::vector<std::string>{"yes"}));

  popups->ShowCustom("T", "M", {{"First", Record("1")}, {"Second", Record("2")}, {"Third", Record("3")}},
                     Record("gone"));
  ASSERT_EQ(dialogs.Captions(), (std::vector<std::string>{"First", "Second", "Third"}));
  dialogs.Choose(2);
  popups->ShowMessage("T", "M", "Ok", Record("ok"), Record("dismissed"));
  dialogs.Dismiss();
  EXPECT_EQ(calls, (std::vector<std::string>{"yes", "3", "dismissed"}));
}

TEST_F(NativePopupsTest, AbsentCallbacksAreSkipped) {
  popups->ShowMessage("T", "M", "Ok", nullptr, nullptr);
  EXPECT_TRUE(dialogs.Choose(0));
  popups->ShowDialog("T", "M", "A", "B", nullptr, nullptr, nullptr);
  EXPECT_TRUE(dialogs.Dismiss());
  popups->ShowRate("T", "M", "Rate", "No", "Later", nullptr, nullptr, nullptr);
  EXPECT_TRUE(dialogs.Choose(0));
  // The store page opens even though no callback was given for the rate button.
  EXPECT_EQ(dialogs.storeOpened.size(), 1u);
}

TEST_F(NativePopupsTest, RateOpensTheStorePageFirstAndDismissalIsLogged) {
  EXPECT_EQ(MobileNativePopupsController::appLink(), "https://store.example/apps/details?id=com.cannonfall.test");
  LogCapture log;
  // Records how many store pages had been opened when the callback ran: 1 means the page came
  // first, 0 would mean the callback did.
  popups->ShowRate("Rate Us!", "Please rate us", "Yes", "No", "Later",
                   [this] { calls.push_back("rated after " + std::to_string(dialogs.storeOpened.size())); },
                   Record("cancel"), Record("later"));
  ASSERT_EQ(dialogs.Captions(), (std::vector<std::string>{"Yes", "No", "Later"}));
  dialogs.Choose(0);
  EXPECT_EQ(dialogs.storeOpened, (std::vector<std::string>{MobileNativePopupsController::appLink()}));
  EXPECT_EQ(calls, (std::vector<std::string>{"rated after 1"}));

  popups->ShowRate("Rate Us!", "Please rate us", "Yes", "No", "Later", nullptr, nullptr, nullptr);
  // All callbacks are null here, so the log line must come from the controller itself.
  dialogs.Dismiss();
  EXPECT_TRUE(log.ContainsPart("rate us dialog dismissed!"));
}

TEST_F(NativePopupsTest, AStoreSettingThatAlreadyEndsInTheDetailsPathIsNotDoubled) {
  Settings settings;
  settings.Set("storeLinkPrefix", std::string("https://store.example/apps/details?id="));
  settingsOverride.Replace(settings);
  EXPECT_EQ(MobileNativePopupsController::appLink(), "https://store.example/apps/details?id=com.cannonfall.test");
}

TEST_F(NativePopupsTest, TheSamplesShowTheirDialogsAndWriteTheirLines) {
  LogCapture log;
  popups->Test(3);
  ASSERT_EQ(dialogs.Captions(), (std::vector<std::string>{"First", "Second", "Third"}));
  // Index 1 is the second button, and the sample's line counts buttons from 1, hence "##CUSTOM 2".
  dialogs.Choose(1);
  EXPECT_TRUE(log.ContainsPart("##CUSTOM 2"));
  popups->Test(4);
  dialogs.Choose(2);
  EXPECT_TRUE(log.ContainsPart("##RATE LATER"));
  const size_t shown = dialogs.shown.size();
  // 0 and 5 have no sample, so neither call may add to the dialogs shown.
  popups->Test(0);
  popups->Test(5);
  EXPECT_EQ(dialogs.shown.size(), shown);
}

}  // namespace

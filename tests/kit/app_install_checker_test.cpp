// Whether an application is installed, through the platform's backend in use.
#include "kit/app_install_checker.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/settings.h"
#include "support/scripted_installed_applications.h"
#include "support/temporary_folder.h"
#include "support/settings_override.h"

namespace {

using WexaKit::AppInstallChecker;

// Checks the installed-application query against a desktop backend built from settings, a scripted
// one and one that throws. The backend and the settings are both process-wide, so each test swaps
// them in before asking, and the fixture's destructor puts the defaults and the saved settings
// back for whatever runs next.
class ThrowingApplications : public InstalledApplications {
 public:
  bool IsInstalled(const std::string&) override { throw std::runtime_error("package manager gone"); }
};

class AppInstallCheckerTest : public ::testing::Test {
 protected:
  ~AppInstallCheckerTest() override { InstalledApplications::SetCurrent(nullptr); }
  SettingsOverride settingsOverride;
};

TEST_F(AppInstallCheckerTest, TheStagedFolderOfTheSettingsAnswersAndTheGameItselfIsInstalled) {
  TemporaryFolder folder;
  std::ofstream(folder / "com.fast.vpn.desktop") << "[Desktop Entry]\n";
  Settings settings;
  settings.Set("installedApplicationsDir", folder.path());
  settings.Set("applicationIdentifier", std::string("com.cannonfall.game"));
  settingsOverride.Replace(settings);
  InstalledApplications::SetCurrent(nullptr);  // the desktop backend, made from these settings

  EXPECT_TRUE(AppInstallChecker::CheckAppInstallation("com.fast.vpn"));
  EXPECT_TRUE(AppInstallChecker::CheckAppInstallation("com.cannonfall.game"));
  EXPECT_FALSE(AppInstallChecker::CheckAppInstallation("com.slow.vpn"));
  EXPECT_FALSE(AppInstallChecker::CheckAppInstallation(""));
}

TEST_F(AppInstallCheckerTest, TheScriptedBackendIsAskedAndAFailingOneAnswersFalse) {
  auto scripted = std::make_unique<ScriptedInstalledApplications>();
  // Ownership moves to SetCurrent, so the raw pointer is taken first. It stays usable until the
  // throwing backend replaces this one.
  ScriptedInstalledApplications* apps = scripted.get();
  apps->Install("com.fast.vpn");
  InstalledApplications::SetCurrent(std::move(scripted));
  EXPECT_TRUE(AppInstallChecker::CheckAppInstallation("com.fast.vpn"));
  apps->Uninstall("com.fast.vpn");
  EXPECT_FALSE(AppInstallChecker::CheckAppInstallation("com.fast.vpn"));
  // Both checks reached the backend, so the first answer was not reused after the uninstall.
  EXPECT_EQ(apps->asked(), (std::vector<std::string>{"com.fast.vpn", "com.fast.vpn"}));

  InstalledApplications::SetCurrent(std::make_unique<ThrowingApplications>());
  EXPECT_FALSE(AppInstallChecker::CheckAppInstallation("com.fast.vpn"));
}

}  // namespace

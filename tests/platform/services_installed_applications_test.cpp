// Installed applications on the desktop: desktop entries, Flatpak ids, the
// staged folder of the settings, and names that are not package names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/settings.h"
#include "platform/services/desktop/desktop_installed_applications.h"
#include "support/temporary_folder.h"

namespace {

// A package name needs at least two non-empty parts joined by dots: "a.b" passes, while "single"
// and "com..app" fail. Digits, underscores and hyphens are accepted in the good names; a slash, a
// space or a trailing newline is refused.
TEST(InstalledApplications, OnlyReverseDomainNamesArePackageNames) {
  for (const char* good : {"com.example.app", "org.vpn_fast.app-2", "a.b"})
    EXPECT_TRUE(InstalledApplications::IsPackageName(good)) << good;
  for (const char* bad : {"", "single", "com..app", ".com.app", "com.app.", "../etc/passwd", "com/app.x", "com.a pp",
                          "com.app\n"})
    EXPECT_FALSE(InstalledApplications::IsPackageName(bad)) << bad;
}

// Lays out two entry folders and one Flatpak folder on disk, then asks for each name in turn.
TEST(InstalledApplications, DesktopEntriesAndFlatpaksCountAndHiddenEntriesDoNot) {
  TemporaryFolder folder;
  std::filesystem::create_directories(folder / "user/applications");
  std::filesystem::create_directories(folder / "system/applications");
  // A Flatpak counts by its folder name alone; nothing is put inside it.
  std::filesystem::create_directories(folder / "flatpak/org.flat.App");
  // Each stream is a temporary that closes at the end of its statement, so the files are fully
  // written before the lookups read them.
  std::ofstream(folder / "user/applications/com.user.vpn.desktop") << "[Desktop Entry]\nName=VPN\n";
  std::ofstream(folder / "system/applications/com.system.vpn.desktop") << "[Desktop Entry]\n";
  // The Windows line endings are deliberate: the hidden mark must be recognised even with a
  // carriage return after "true".
  std::ofstream(folder / "user/applications/com.removed.vpn.desktop") << "[Desktop Entry]\r\nHidden=true\r\n";
  std::ofstream(folder / "escape.desktop") << "[Desktop Entry]\n";
  // The last argument is the game's own identifier, which is reported as installed although no
  // entry for it exists in these folders.
  DesktopInstalledApplications apps({folder / "user/applications", folder / "system/applications"},
                                    {folder / "flatpak"}, "com.cannonfall.game");
  struct Case {
    std::string package;
    bool installed;
  };
  const Case cases[] = {
      {"com.user.vpn", true},        {"com.system.vpn", true},   {"org.flat.App", true},
      {"com.cannonfall.game", true},  // the game itself
      {"com.removed.vpn", false},    {"com.absent.vpn", false},  {"", false},
      {"../escape", false},          {"..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(apps.IsInstalled(c.package), c.installed) << c.package;
}

TEST(InstalledApplications, TheSettingStagesOneFolderInsteadOfTheMachine) {
  TemporaryFolder folder;
  // An empty file is enough to stage an application, since its name carries the package.
  std::ofstream(folder / "com.staged.vpn.desktop") << "";
  Settings settings;
  settings.Set("installedApplicationsDir", folder.path());
  // The game's own identifier comes from the settings too, and counts as installed without a
  // staged file.
  settings.Set("applicationIdentifier", std::string("com.cannonfall.game"));
  auto apps = DesktopInstalledApplications::FromSettings(settings);
  EXPECT_TRUE(apps->IsInstalled("com.staged.vpn"));
  EXPECT_TRUE(apps->IsInstalled("com.cannonfall.game"));
  EXPECT_FALSE(apps->IsInstalled("org.gnome.Nautilus"));  // the machine's own entries are not asked
}

}  // namespace

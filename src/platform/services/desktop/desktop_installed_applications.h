#pragma once
// DesktopInstalledApplications: a desktop application counts as installed
// when the desktop could launch it, that is when
//   - a "<package>.desktop" entry that is not hidden lies in the
//     applications folder of a XDG data directory ($XDG_DATA_HOME, by
//     default ~/.local/share, then each of $XDG_DATA_DIRS, by default
//     /usr/local/share:/usr/share), or
//   - a Flatpak application of that id is installed for the user
//     (~/.local/share/flatpak/app/<package>) or system-wide
//     (/var/lib/flatpak/app/<package>).
// The game's own package identifier always counts, as a phone's launcher
// knows the app that asks.
//
// The setting "installedApplicationsDir" replaces all of these places with
// one folder: there an application is installed when "<package>.desktop" is
// present. Tests and developers use it to stage a machine.

#include <memory>
#include <string>
#include <vector>

#include "platform/services/installed_applications.h"

class Settings;

class DesktopInstalledApplications : public InstalledApplications {
 public:
  /// Searches `entryDirectories` for .desktop entries and `flatpakDirectories`
  /// for Flatpak ids; `ownPackage` always counts.
  DesktopInstalledApplications(std::vector<std::string> entryDirectories,
                               std::vector<std::string> flatpakDirectories, std::string ownPackage);
  /// The XDG and Flatpak places of this machine, or the one folder of
  /// "installedApplicationsDir" when it is set.
  static std::unique_ptr<DesktopInstalledApplications> FromSettings(const Settings& settings);

  bool IsInstalled(const std::string& packageName) override;

 private:
  std::vector<std::string> entryDirectories_;
  std::vector<std::string> flatpakDirectories_;
  std::string ownPackage_;
};

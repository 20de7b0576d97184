/*
 * Decides whether a package is installed by looking for its files and folders. FromSettings builds
 * the two search lists, from the staged folder alone or from the environment with its defaults.
 * IsInstalled then tries the game's own package, the desktop entries and the Flatpak folders, and
 * stops at the first match. The lists stay as built, but results are not cached, so a later call
 * sees what has changed on disk.
 */
#include "platform/services/desktop/desktop_installed_applications.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/application.h"
#include "platform/engine/settings.h"

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // getenv gives null for an unset variable, which must not reach std::string; callers see unset
  // and empty alike.
  return value != nullptr ? value : "";
}

std::vector<std::string> SplitPaths(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  // After a trailing colon start equals the size, and substr gives an empty part that is dropped.
  // "/a::/b" yields "/a" and "/b".
  while (start <= list.size()) {
    size_t colon = list.find(':', start);
    std::string part = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!part.empty()) out.push_back(part);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return out;
}

// A desktop entry that says "Hidden=true" counts as deleted.
bool IsHiddenEntry(const std::filesystem::path& entry) {
  std::ifstream in(entry);
  std::string line;
  while (std::getline(in, line)) {
    // getline keeps the '\r' of a CRLF line, which would defeat the exact comparison below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "Hidden=true") return true;
  }
  return false;
}

}  // namespace

DesktopInstalledApplications::DesktopInstalledApplications(std::vector<std::string> entryDirectories,
                                                           std::vector<std::string> flatpakDirectories,
                                                           std::string ownPackage)
    : entryDirectories_(std::move(entryDirectories)),
      flatpakDirectories_(std::move(flatpakDirectories)),
      ownPackage_(std::move(ownPackage)) {}

std::unique_ptr<DesktopInstalledApplications> DesktopInstalledApplications::FromSettings(
    const Settings& settings) {
  std::string own = settings.GetString("applicationIdentifier", Application::identifier());
  std::string staged = settings.GetString("installedApplicationsDir");
  if (!staged.empty())
    return std::make_unique<DesktopInstalledApplications>(std::vector{staged}, std::vector<std::string>{},
                                                          own);

  std::string home = Environment("HOME");
  std::string dataHome = Environment("XDG_DATA_HOME");
  // If HOME is empty too, dataHome stays empty and the per-user places are left out below, rather
  // than becoming paths like "/applications".
  if (dataHome.empty() && !home.empty()) dataHome = home + "/.local/share";
  std::vector<std::string> dataDirs = SplitPaths(Environment("XDG_DATA_DIRS"));
  // Also applies when the variable holds nothing but colons.
  if (dataDirs.empty()) dataDirs = {"/usr/local/share", "/usr/share"};

  std::vector<std::string> entries;
  if (!dataHome.empty()) entries.push_back(dataHome + "/applications");
  for (const std::string& dir : dataDirs) entries.push_back(dir + "/applications");
  std::vector<std::string> flatpaks;
  if (!dataHome.empty()) flatpaks.push_back(dataHome + "/flatpak/app");
  flatpaks.push_back("/var/lib/flatpak/app");
  return std::make_unique<DesktopInstalledApplications>(std::move(entries), std::move(flatpaks), own);
}

bool DesktopInstalledApplications::IsInstalled(const std::string& packageName) {
  // The name becomes part of a path below, so a refused one never reaches the disk; the game's own
  // package must pass too.
  if (!IsPackageName(packageName)) return false;
  if (packageName == ownPackage_) return true;
  // Passing an error_code keeps these checks from throwing; a folder that cannot be examined
  // simply does not match.
  std::error_code ignored;
  for (const std::string& dir : entryDirectories_) {
    // The suffix is appended as text; replace_extension would turn "com.a.game" into
    // "com.a.desktop".
    std::filesystem::path entry = std::filesystem::path(dir) / (packageName + ".desktop");
    if (std::filesystem::is_regular_file(entry, ignored) && !IsHiddenEntry(entry)) return true;
  }
  for (const std::string& dir : flatpakDirectories_)
    if (std::filesystem::is_directory(std::filesystem::path(dir) / packageName, ignored)) return true;
  return false;
}

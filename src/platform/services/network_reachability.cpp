/*
 * Scans the interface directory for a link that is up and caches the answer in function-local
 * statics.
 */
#include "platform/services/network_reachability.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

std::string FirstLine(const std::filesystem::path& file) {
  // A missing or unreadable file yields an empty line, which matches no state.
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

bool NetworkReachability::IsReachableIn(const std::string& interfacesDir) {
  std::error_code error;
  // With the error code, a directory that cannot be opened gives no entries, hence false.
  for (const auto& entry : std::filesystem::directory_iterator(interfacesDir, error)) {
    if (entry.path().filename() == "lo") continue;
    const std::string state = FirstLine(entry.path() / "operstate");
    if (state == "up") return true;
    if (state == "unknown" && FirstLine(entry.path() / "carrier") == "1") return true;
  }
  return false;
}

bool NetworkReachability::IsReachable() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point checkedAt;
  static bool reachable = false;
  static bool checked = false;
  const Clock::time_point now = Clock::now();
  // Calls at 0.0 s and 0.9 s share one scan; one at 1.1 s scans again.
  if (!checked || now - checkedAt > std::chrono::seconds(1)) {
    reachable = IsReachableIn("/sys/class/net");
    checkedAt = now;
    checked = true;
  }
  return reachable;
}

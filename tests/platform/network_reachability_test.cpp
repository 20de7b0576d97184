// Reachability from the network interfaces, on a directory laid out like
// /sys/class/net.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/network_reachability.h"

namespace {

namespace fs = std::filesystem;

// Each case is written to disk as a small tree, one folder per interface with its state files, and
// the reachability check is pointed at that tree. The machine's real network thus has no influence
// on the result.
struct Interface {
  const char* name;
  const char* operstate;
  const char* carrier;  // empty: no carrier file
};

struct Case {
  const char* what;
  std::vector<Interface> interfaces;
  bool reachable;
};

TEST(NetworkReachability, CountsInterfacesOtherThanTheLoopbackThatAreUp) {
  // The loopback and the virtual link with a carrier have the same file contents, so only the name
  // tells them apart. A state of "unknown" counts as up only with a carrier of 1.
  const Case cases[] = {
      {"nothing at all", {}, false},
      {"only the loopback", {{"lo", "unknown", "1"}}, false},
      {"a wired link up", {{"lo", "unknown", "1"}, {"eth0", "up", "1"}}, true},
      {"wireless down", {{"lo", "unknown", "1"}, {"wlan0", "down", "0"}}, false},
      {"a virtual link with a carrier", {{"tun0", "unknown", "1"}}, true},
      {"a virtual link without one", {{"tun0", "unknown", ""}}, false},
      {"one down, one up", {{"eth0", "down", "0"}, {"wlan0", "up", "1"}}, true},
  };
  for (const Case& c : cases) {
    const fs::path dir = fs::temp_directory_path() / "cannonfall_reachability";
    // Clears what an interrupted run may have left, since the folder name is fixed and stray
    // interfaces would change the answer.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const Interface& i : c.interfaces) {
      fs::create_directories(dir / i.name);
      std::ofstream(dir / i.name / "operstate") << i.operstate << "\n";
      if (*i.carrier) std::ofstream(dir / i.name / "carrier") << i.carrier << "\n";
    }
    EXPECT_EQ(NetworkReachability::IsReachableIn(dir.string()), c.reachable) << c.what;
    fs::remove_all(dir);
  }
  // A folder that cannot be read means not reachable, with no exception.
  EXPECT_FALSE(NetworkReachability::IsReachableIn("/no/such/directory"));
}

}  // namespace

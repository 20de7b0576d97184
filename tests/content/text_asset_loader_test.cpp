// Text resources: the shipped VPN list loads by name with its Windows line
// ends, and a missing file is named.
#include "content/text_asset_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "content/content_error.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "services/vpn_checker_controller.h"

namespace {

// The shipped assets folder is registered first, since LoadText finds the list by the name
// "vpnList" and not by a path. Each name that SplitPackageList returns must be free of carriage
// returns and spaces.
TEST(TextAssetLoader, TheShippedVpnListLoadsByNameAndSplitsIntoPackageNames) {
  World world;
  TextAssetLoader::RegisterAll(std::string(CANNONFALL_SOURCE_DIR) + "/assets");
  const std::string* list = Resources::LoadText("vpnList");
  ASSERT_NE(list, nullptr);
  for (const std::string& name : VpnCheckerController::SplitPackageList(*list)) {
    EXPECT_EQ(name.find('\r'), std::string::npos);
    EXPECT_EQ(name.find(' '), std::string::npos);
  }
  // The loaded text still holds its "\r\n", so it is the splitting, not the loading, that strips
  // the line ends.
  EXPECT_NE(list->find("net.openvpn.openvpn\r\n"), std::string::npos);
}

TEST(TextAssetLoader, AMissingFileIsNamed) {
  World world;
  try {
    TextAssetLoader::Register("/nonexistent-assets", "vpnList.txt", "vpnList");
    // Reached only when Register returns without throwing.
    FAIL() << "no error";
  } catch (const ContentError& error) {
    EXPECT_EQ(error.file(), "vpnList.txt");
    EXPECT_EQ(error.problem(), "cannot be read");
  }
}

}  // namespace

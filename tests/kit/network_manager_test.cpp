// Blocking downloads against the real statistics server on the loopback.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kit/network_manager.h"
#include "tools/server_process.h"

namespace {

using WexaKit::NetworkError;
using WexaKit::NetworkManager;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class NetworkManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder / "remote.json") << R"({"inter_delay": "45"})";
    server = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--db", folder / "stats.db", "--remote-config", folder / "remote.json"});
  }
  TemporaryFolder folder;
  std::unique_ptr<ServerProcess> server;
};

TEST_F(NetworkManagerTest, GetWWWAnswersTheBodyAndRaisesErrorStatusesAndRefusals) {
  EXPECT_EQ(NetworkManager::GetWWW(server->origin() + "/remote-config"), R"({"inter_delay":"45"})");
  try {
    NetworkManager::GetWWW(server->origin() + "/no-such-page");
    FAIL() << "a 404 must raise";
  } catch (const NetworkError& error) {
    EXPECT_EQ(error.status(), 404);
  }
  int closed = ServerProcess::ClosedPort(folder / "closed.db");
  try {
    NetworkManager::GetWWW("http://127.0.0.1:" + std::to_string(closed) + "/remote-config");
    FAIL() << "a refused connection must raise";
  } catch (const NetworkError& error) {
    EXPECT_EQ(error.status(), 0);
    EXPECT_NE(std::string(error.what()).find("request failed"), std::string::npos);
  }
}

TEST_F(NetworkManagerTest, SaveLinkToFileLeavesExactlyTheBodyOverALongerFileAndNothingOnFailure) {
  std::string path = folder / "saved.json";
  std::ofstream(path) << std::string(5000, '#');
  NetworkManager::SaveLinkToFile(server->origin() + "/remote-config", path);
  EXPECT_EQ(ReadFile(path), R"({"inter_delay":"45"})");

  EXPECT_THROW(NetworkManager::SaveLinkToFile(server->origin() + "/no-such-page", path), NetworkError);
  EXPECT_EQ(ReadFile(path), R"({"inter_delay":"45"})");  // the old file stays whole
  EXPECT_THROW(NetworkManager::SaveLinkToFile(server->origin() + "/remote-config", folder / "no-dir/x.json"),
               NetworkError);
  // No temporary file is left beside it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    files += entry.path().filename().string().rfind("saved.json", 0) == 0;
  EXPECT_EQ(files, 1);
}

}  // namespace

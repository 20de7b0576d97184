// The executable's run, in process: a short headless autoplay on the main
// scene prints its summary after exactly the frames asked for, takes the
// screenshot of the last frame, and plays the same game for the same seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "content/command_line.h"
#include "content/game_app.h"
#include "platform/services/installed_applications.h"

namespace {

struct AppRun {
  int code = -1;
  std::string out;
};

AppRun RunGame(const std::vector<std::string>& args) {
  std::string error;
  std::optional<CommandLine> line = CommandLine::Parse(args, error);
  EXPECT_TRUE(line) << error;
  if (!line) return {};
  testing::internal::CaptureStdout();
  AppRun run;
  run.code = GameApp(*line).Run();
  run.out = testing::internal::GetCapturedStdout();
  return run;
}

/// "name: value" lines of the summary.
std::map<std::string, std::string> Lines(const std::string& text) {
  std::map<std::string, std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    size_t colon = line.find(": ");
    if (colon != std::string::npos) lines[line.substr(0, colon)] = line.substr(colon + 2);
    start = end + 1;
  }
  return lines;
}

class GameAppRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("cannonfall_app_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(GameAppRun, HeadlessAutoplayPrintsTheSummaryOfExactlyTheSecondsAsked) {
  std::string png = (dir / "last.png").string();
  AppRun run = RunGame({"--headless", "--autoplay", "--seconds", "20", "--seed", "3", "--screenshot", png});
  ASSERT_EQ(run.code, 0) << run.out;
  std::map<std::string, std::string> lines = Lines(run.out);
  EXPECT_EQ(lines["screenshot"], png);
  EXPECT_TRUE(std::filesystem::exists(png));
  EXPECT_EQ(lines["seed"], "3");
  EXPECT_EQ(lines["frames"], "1200");
  EXPECT_EQ(lines["seconds played"], "20.00");
  EXPECT_EQ(lines["level"], "0");
  // The first wave came in and the bot shot at it.
  EXPECT_EQ(lines["waves"], "1");
  EXPECT_NE(lines["blocks destroyed"], "0");
  for (const char* name : {"game clock", "money", "blocks at the bottom", "bosses", "lasers fired", "level-ups",
                           "game overs", "upgrades bought", "quests collected", "wall time", "speed"})
    EXPECT_EQ(lines.count(name), 1u) << name << " missing from\n" << run.out;

  // The same seed plays the same game (a fresh one: nothing was saved),
  // also while the frames are measured; the figures follow the summary.
  AppRun again = RunGame({"--headless", "--autoplay", "--seconds", "20", "--seed", "3", "--frame-stats"});
  std::map<std::string, std::string> second = Lines(again.out);
  for (const char* name : {"frames", "money", "blocks destroyed", "lasers fired", "upgrades bought"})
    EXPECT_EQ(second[name], lines[name]) << name;
  const size_t speed = again.out.find("speed: ");
  const size_t frameTime = again.out.find("frame time: p50 ");
  ASSERT_NE(frameTime, std::string::npos) << again.out;
  EXPECT_LT(speed, frameTime);
  EXPECT_NE(again.out.find(" us, p99 ", frameTime), std::string::npos);
  EXPECT_NE(again.out.find("\nallocations per frame: ", frameTime), std::string::npos) << again.out;
}

TEST_F(GameAppRun, AHeadlessBotRunWithoutADataDirectoryLeavesNothingOnDisk) {
  // Run from an empty working directory: nothing may land in it either.
  std::filesystem::create_directories(dir);
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  AppRun run = RunGame({"--headless", "--autoplay", "--frames", "120"});
  std::filesystem::current_path(started);
  ASSERT_EQ(run.code, 0) << run.out;
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{});
}

TEST_F(GameAppRun, AnUnknownSceneIsRefused) {
  AppRun run = RunGame({"--headless", "--scene", "nowhere", "--data-dir", dir.string()});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.out, "");
}

TEST_F(GameAppRun, AskedForHeadlessTheVpnGateEndsTheSummaryAndAListedApplicationStopsTheRun) {
  std::filesystem::create_directories(dir / "apps");
  const std::string apps = "installedApplicationsDir=" + (dir / "apps").string();
  InstalledApplications::SetCurrent(nullptr);  // made afresh from the run's settings
  AppRun open = RunGame({"--headless", "--autoplay", "--frames", "600", "--set", "vpnGateHeadless=true", "--set", apps});
  ASSERT_EQ(open.code, 0) << open.out;
  EXPECT_EQ(Lines(open.out)["frames"], "600");
  EXPECT_TRUE(open.out.ends_with("vpn gate: passed\n")) << open.out;

  // A listed VPN application and no server to vouch for the device.
  std::ofstream(dir / "apps" / "net.openvpn.openvpn.desktop") << "[Desktop Entry]\n";
  InstalledApplications::SetCurrent(nullptr);
  AppRun blocked =
      RunGame({"--headless", "--autoplay", "--frames", "600", "--set", "vpnGateHeadless=true", "--set", apps});
  InstalledApplications::SetCurrent(nullptr);
  EXPECT_TRUE(blocked.out.ends_with("vpn gate: blocked\n")) << blocked.out;
  EXPECT_LT(std::stoi(Lines(blocked.out)["frames"]), 600);

  // Not asked for, a headless run has no gate at all.
  AppRun plain = RunGame({"--headless", "--autoplay", "--frames", "60", "--set", apps});
  EXPECT_EQ(plain.out.find("vpn gate"), std::string::npos);
}

}  // namespace

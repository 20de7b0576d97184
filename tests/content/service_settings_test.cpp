// The services' settings: the shipped ones are usable, and each value that
// can't be used is named with the reason before the game starts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/service_systems.h"
#include "platform/engine/settings.h"

namespace {

TEST(ServiceSettings, TheShippedSettingsAreUsable) {
  const Settings shipped = Settings::LoadFile(std::string(CANNONFALL_SOURCE_DIR) + "/assets/settings.json");
  EXPECT_EQ(ServiceSystems::CheckSettings(shipped), "");
  Settings local = shipped;
  local.Set("statsServerHost", std::string("http://127.0.0.1:8080"));
  EXPECT_EQ(ServiceSystems::CheckSettings(local), "");
}

TEST(ServiceSettings, AValueThatCannotBeUsedIsNamedWithTheReason) {
  struct Case {
    std::string key;
    std::string value;
    std::string named;  // part of the message
  };
  const std::vector<Case> cases = {
      {"statsServerHost", "http://stats.example.org", "plain http is allowed only for a loopback host"},
      {"statsServerHost", "stats.example.org/games", "without path"},
      {"analyticsBatchSize", "0", "analyticsBatchSize (\"0\") must be a whole number of at least 1"},
      {"analyticsBatchSize", "many", "analyticsBatchSize"},
      {"analyticsBatchSeconds", "-1", "analyticsBatchSeconds"},
      {"analyticsRotateBytes", "10", "at least 1024"},
      {"remoteConfigMinimumFetchIntervalSeconds", "1.5", "remoteConfigMinimumFetchIntervalSeconds"},
      {"headlessConsent", "maybe", "true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + "=" + c.value);
    // --set changes only settings that exist, so start from the shipped ones.
    Settings settings = Settings::LoadFile(std::string(CANNONFALL_SOURCE_DIR) + "/assets/settings.json");
    // A value of the wrong kind is refused by --set itself; one of the right
    // kind that the services can't use, by their check.
    std::string problem;
    try {
      settings.ApplyCommandLine({"--set", c.key + "=" + c.value});
      problem = ServiceSystems::CheckSettings(settings);
    } catch (const std::exception& refused) {
      problem = refused.what();
    }
    EXPECT_NE(problem.find(c.key), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
  }
}

}  // namespace

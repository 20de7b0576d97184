// The services' settings: the shipped ones are usable, and each value that
// can't be used is named with the reason before the game starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/service_systems.h"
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
      {"headlessConsent", "maybe", "headlessConsent (\"maybe\") must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + "=" + c.value);
    // A text, as the environment gives it (--set takes only keys the file
    // defines, and only values of their kind).
    Settings settings;
    settings.Set(c.key, c.value);
    const std::string problem = ServiceSystems::CheckSettings(settings);
    EXPECT_NE(problem.find(c.key), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
  }
}

}  // namespace

// The kit's debug log writes one prefixed line at the level asked.
#include "kit/wexa_debug.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"

namespace {

// Calls the three log functions inside a LogCapture and checks that each adds exactly one entry,
// in call order and at its own level; an empty message still gives a line, made of the prefix and
// its trailing space.
TEST(WexaDebug, EachLevelWritesThePrefixAndTheMessageAsOneLine) {
  LogCapture capture;
  WexaKit::WexaDebug::Log("x");
  WexaKit::WexaDebug::LogWarning("placements: 3");
  WexaKit::WexaDebug::LogError("");
  ASSERT_EQ(capture.entries().size(), 3u);
  EXPECT_EQ(capture.entries()[0].line, "### [DEBUG]: x");
  EXPECT_EQ(capture.entries()[0].level, LogLevel::Info);
  EXPECT_EQ(capture.entries()[1].line, "### [DEBUG]: placements: 3");
  EXPECT_EQ(capture.entries()[1].level, LogLevel::Warning);
  EXPECT_EQ(capture.entries()[2].line, "### [DEBUG]: ");
  EXPECT_EQ(capture.entries()[2].level, LogLevel::Error);
}

}  // namespace

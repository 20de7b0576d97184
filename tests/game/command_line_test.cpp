// The executable's options: good lines parse, bad ones name the problem.
#include <gtest/gtest.h>

#include "game/command_line.h"

namespace {

// Feeds argument lists to CommandLine::Parse, which gives back a result that tests false on
// failure and then puts the reason in the error string passed to it. One test reads back the
// fields of a full line, the other compares the error texts.
TEST(CommandLineOptions, ParsesEveryOption) {
  std::string error;
  auto line = CommandLine::Parse({"--headless", "--autoplay", "--seconds", "90.5", "--seed", "7", "--frames", "100",
                                  "--screenshot", "out.png", "--data-dir", "/tmp/x", "--set", "a=b", "--frame-stats"},
                                 error);
  // Stops the test here on failure, since the checks below dereference the result.
  ASSERT_TRUE(line) << error;
  EXPECT_TRUE(line->headless);
  EXPECT_TRUE(line->autoplay);
  EXPECT_DOUBLE_EQ(*line->seconds, 90.5);
  EXPECT_EQ(line->seed, 7u);
  EXPECT_EQ(*line->frames, 100);
  EXPECT_EQ(line->screenshot, "out.png");
  EXPECT_EQ(line->dataDir, "/tmp/x");
  EXPECT_EQ(line->settings, std::vector<std::string>{"a=b"});
  EXPECT_TRUE(line->frameStats);
  // The flag stays off when it is not given.
  EXPECT_FALSE(CommandLine::Parse({"--headless"}, error)->frameStats);
}

TEST(CommandLineOptions, BadOptionsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames needs a whole number of frames, not 'ten'"},
      {{"--frames", "-3"}, "--frames needs a whole number of frames, not '-3'"},
      {{"--seconds", "1x"}, "--seconds needs a number of seconds, not '1x'"},
      {{"--seed", "-1"}, "--seed needs a whole number, not '-1'"},
      {{"--set", "novalue"}, "--set needs KEY=VALUE, not 'novalue'"},
      {{"--fly"}, "unknown option '--fly'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args[0];
    // Compared whole, so rewording a message in the parser means changing it here too. Negative
    // numbers such as -3 frames are refused like words.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace

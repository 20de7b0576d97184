// The executable's options: good lines parse, bad ones name the problem.
#include <gtest/gtest.h>

#include <tuple>

#include "content/command_line.h"

namespace {

// Walks one long argument list through Parse, whose result tests true when the line is good; when
// it is not, the reason is left in `error`, which the assertions print. Shorter lists after it
// check defaults and the play options `--bot`, `--timeline` and `--content`.
TEST(CommandLineOptions, ParsesEveryOption) {
  std::string error;
  auto line = CommandLine::Parse({"--headless", "--autoplay", "--seconds", "90.5", "--seed", "7", "--frames", "100",
                                  "--screenshot", "out.png", "--data-dir", "/tmp/x", "--set", "a=b", "--frame-stats",
                                  "--render-threads", "1"},
                                 error);
  // ASSERT rather than EXPECT: the lines below read through `line`, so a refused list has to end
  // the test here.
  ASSERT_TRUE(line) << error;
  EXPECT_TRUE(line->headless);
  EXPECT_TRUE(line->autoplay);
  // `seconds` and `frames` are read through `*`, unlike `seed` or `renderThreads`, so both have to
  // be present in the list above before these lines may read them.
  EXPECT_DOUBLE_EQ(*line->seconds, 90.5);
  EXPECT_EQ(line->seed, 7u);
  EXPECT_EQ(*line->frames, 100);
  EXPECT_EQ(line->screenshot, "out.png");
  EXPECT_EQ(line->dataDir, "/tmp/x");
  // A setting is kept as the whole `a=b` text in a list; Parse does not split it into key and
  // value here.
  EXPECT_EQ(line->settings, std::vector<std::string>{"a=b"});
  EXPECT_TRUE(line->frameStats);
  EXPECT_EQ(line->renderThreads, 1);
  // 0 lies outside the 1 to 16 that `--render-threads` accepts, so it can mean "not given" without
  // clashing with a value from the user.
  EXPECT_EQ(CommandLine::Parse({"--headless"}, error)->renderThreads, 0) << "the machine's pick";
  auto plain = CommandLine::Parse({"--headless"}, error);
  EXPECT_FALSE(plain->frameStats);
  // The expert plays unless told otherwise; no timeline, the build's content.
  EXPECT_EQ(plain->bot, "expert");
  EXPECT_EQ(plain->timeline, "");
  EXPECT_EQ(plain->contentDir, "");
  auto lab = CommandLine::Parse({"--bot", "novice", "--timeline", "run.csv", "--content", "tuned"}, error);
  ASSERT_TRUE(lab) << error;
  EXPECT_EQ(lab->bot, "novice");
  EXPECT_EQ(lab->timeline, "run.csv");
  EXPECT_EQ(lab->contentDir, "tuned");
}

// Each row pairs a bad list with the full message expected for it. The messages are compared
// whole, so a changed limit or wording in the parser needs the same change here.
TEST(CommandLineOptions, BadOptionsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Several rows sit just outside a limit: 60000001 frames is one too many, and 269x480 and
  // 270x479 each miss one minimum by one pixel. Others fail in the conversion: `1x` has text left
  // over, the twenty-digit frame count overflows 64 bits and `1e999` overflows a double, while
  // `1e99` fits a double and is refused by range. `nan` needs care because it compares false with
  // both bounds.
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames needs a whole number of frames from 0 to 60000000, not 'ten'"},
      {{"--frames", "-3"}, "--frames needs a whole number of frames from 0 to 60000000, not '-3'"},
      {{"--frames", "60000001"}, "--frames needs a whole number of frames from 0 to 60000000, not '60000001'"},
      {{"--frames", "99999999999999999999"},
       "--frames needs a whole number of frames from 0 to 60000000, not '99999999999999999999'"},
      {{"--seconds", "1x"}, "--seconds needs a number of seconds from 0 to 1000000, not '1x'"},
      {{"--seconds", "inf"}, "--seconds needs a number of seconds from 0 to 1000000, not 'inf'"},
      {{"--seconds", "nan"}, "--seconds needs a number of seconds from 0 to 1000000, not 'nan'"},
      {{"--seconds", "1e99"}, "--seconds needs a number of seconds from 0 to 1000000, not '1e99'"},
      {{"--seconds", "1e999"}, "--seconds needs a number of seconds from 0 to 1000000, not '1e999'"},
      {{"--seconds", "-0.5"}, "--seconds needs a number of seconds from 0 to 1000000, not '-0.5'"},
      {{"--data-dir", ""}, "--data-dir needs a directory, not ''"},
      {{"--screenshot", ""}, "--screenshot needs a file name, not ''"},
      {{"--seed", "-1"}, "--seed needs a whole number, not '-1'"},
      {{"--set", "novalue"}, "--set needs KEY=VALUE, not 'novalue'"},
      {{"--fly"}, "unknown option '--fly'"},
      {{"--bot"}, "--bot needs a value"},
      {{"--bot", "Novice"}, "--bot needs novice or expert, not 'Novice'"},
      {{"--timeline", ""}, "--timeline needs a file name, not ''"},
      {{"--content", ""}, "--content needs a folder, not ''"},
      {{"--render-threads"}, "--render-threads needs a value"},
      {{"--render-threads", "0"}, "--render-threads needs a whole number of threads from 1 to 16, not '0'"},
      {{"--render-threads", "17"}, "--render-threads needs a whole number of threads from 1 to 16, not '17'"},
      {{"--render-threads", "two"}, "--render-threads needs a whole number of threads from 1 to 16, not 'two'"},
      {{"--size"}, "--size needs a value"},
      {{"--size", "540"}, "--size needs WIDTHxHEIGHT in pixels, from 270x480 to 7680x7680, not '540'"},
      {{"--size", "269x480"}, "--size needs WIDTHxHEIGHT in pixels, from 270x480 to 7680x7680, not '269x480'"},
      {{"--size", "270x479"}, "--size needs WIDTHxHEIGHT in pixels, from 270x480 to 7680x7680, not '270x479'"},
      {{"--size", "7681x960"}, "--size needs WIDTHxHEIGHT in pixels, from 270x480 to 7680x7680, not '7681x960'"},
      {{"--size", "540x-960"}, "--size needs WIDTHxHEIGHT in pixels, from 270x480 to 7680x7680, not '540x-960'"},
      {{"--size", "540x960x2"}, "--size needs WIDTHxHEIGHT in pixels, from 270x480 to 7680x7680, not '540x960x2'"},
  };
  for (const Case& c : cases) {
    // A fresh string for each row, so a message left by the row before cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

// The upper limits are inclusive: 1000000 seconds and 60000000 frames parse, where the table above
// has 60000001 refused.
TEST(CommandLineOptions, LimitsAreAcceptedAndHelpIsAnOption) {
  std::string error;
  auto line = CommandLine::Parse({"--seconds", "1000000", "--frames", "60000000"}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_DOUBLE_EQ(*line->seconds, 1e6);
  EXPECT_FALSE(line->help);
  EXPECT_EQ(line->width, 540) << "the default window";
  EXPECT_EQ(line->height, 960);
  // The first and last sizes are the two ends of the range, and 900x700 and 3840x2160 show that a
  // window wider than tall is accepted too.
  for (auto [text, w, h] : {std::tuple{"270x480", 270, 480}, std::tuple{"900x700", 900, 700},
                            std::tuple{"3840x2160", 3840, 2160}, std::tuple{"7680x7680", 7680, 7680}}) {
    auto sized = CommandLine::Parse({"--size", text}, error);
    ASSERT_TRUE(sized) << text << ": " << error;
    EXPECT_EQ(sized->width, w) << text;
    EXPECT_EQ(sized->height, h) << text;
  }

  // `--help` does not cut parsing short with an error: the result is still good and carries a flag
  // beside the other options.
  auto help = CommandLine::Parse({"--headless", "--help"}, error);
  ASSERT_TRUE(help) << error;
  EXPECT_TRUE(help->help);
  // Every option the parser knows is described.
  for (const char* option : {"--headless", "--autoplay", "--frames", "--seconds", "--seed", "--size", "--screenshot",
                             "--data-dir", "--set", "--scene", "--render-threads", "--bot", "--timeline", "--content", "--help"}) {
    // The spaces around the name make it match as a whole indented entry, so a mention with other
    // text around it inside a description does not count.
    EXPECT_NE(std::string(CommandLine::Help()).find(std::string("  ") + option + " "), std::string::npos) << option;
  }
}

}  // namespace

// The log file: readable by its owner only, appended across runs, and
// rotated once it would pass its size limit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/log.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "log-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "cannonfall.log").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(LogFileTest, ANewLogIsReadableByItsOwnerOnlyAndKeepsEarlierRuns) {
  const mode_t old = umask(0);  // even a permissive umask gives no one else access
  { FileLogSink(path_).Write(LogLevel::Info, "first run"); }
  umask(old);
  { FileLogSink(path_).Write(LogLevel::Warning, "second run"); }
  EXPECT_EQ(fs::status(path_).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  EXPECT_EQ(ReadFile(path_), "[info] first run\n[warning] second run\n");
}

TEST_F(LogFileTest, ALineThatWouldPassTheLimitStartsAFreshFileAndKeepsOneOld) {
  // "[info] " + 9 characters + "\n" = 17 bytes a line; the limit holds three.
  FileLogSink sink(path_, 51);
  for (int i = 1; i <= 7; ++i) sink.Write(LogLevel::Info, "line " + std::to_string(1000 + i));
  EXPECT_EQ(ReadFile(path_), "[info] line 1007\n");
  EXPECT_EQ(ReadFile(path_ + ".1"), "[info] line 1004\n[info] line 1005\n[info] line 1006\n");
  EXPECT_FALSE(fs::exists(path_ + ".2"));
  EXPECT_EQ(fs::status(path_ + ".1").permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
}

TEST_F(LogFileTest, AnExistingLogCountsTowardsTheLimit) {
  std::ofstream(path_) << std::string(40, 'x') << "\n";
  FileLogSink sink(path_, 51);
  sink.Write(LogLevel::Error, "too much");
  EXPECT_EQ(ReadFile(path_), "[error] too much\n");
  EXPECT_EQ(ReadFile(path_ + ".1"), std::string(40, 'x') + "\n");
}

}  // namespace

// A quoted value in a log line: short ones whole, long ones cut to a prefix
// that never splits a UTF-8 character, with the full size said.
TEST(LogQuote, ShortValuesWholeLongOnesAsAPrefix) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const std::string forty(40, 'x');
  const Case cases[] = {
      {"", "\"\""},
      {"12,5 coins", "\"12,5 coins\""},
      {forty, "\"" + forty + "\""},
      {forty + "y", "\"" + forty + "...\" (41 bytes)"},
      {std::string(1 << 20, '9'), "\"" + std::string(40, '9') + "...\" (1048576 bytes)"},
      // "é" is two bytes; the cut at byte 40 would fall inside it.
      {std::string(39, 'a') + "\xC3\xA9" + "zz", "\"" + std::string(39, 'a') + "...\" (43 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Log::Quote(c.text), c.quoted) << c.text.size();
}

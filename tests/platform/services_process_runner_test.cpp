// Starting programs without a shell: arguments reach the program as they
// were split, nothing is expanded, and a chatty program cannot stall.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/services/process_runner.h"
#include "support/temporary_folder.h"

namespace {

TEST(ProcessRunner, ArgumentTextIsSplitAtBlanksWithQuotesAndBackslashes) {
  struct Case {
    std::string text;
    std::vector<std::string> arguments;
  };
  // Each row pairs a text with the arguments it must yield. In the fourth, the backslash keeps the
  // blank inside "a b", and the escaped quotes end up as characters of the second argument. The
  // last row yields three arguments, because an empty pair of quotes still counts as one.
  const Case cases[] = {
      {"", {}},
      {"  a  b\tc ", {"a", "b", "c"}},
      {"\"two words\" 'single quoted' x", {"two words", "single quoted", "x"}},
      {"a\\ b \"say \\\"hi\\\"\"", {"a b", "say \"hi\""}},
      {"'$(id)' ;|&* \"\"", {"$(id)", ";|&*", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(ProcessRunner::SplitArguments(c.text), c.arguments) << c.text;
}

TEST(ProcessRunner, RunsTheProgramInItsFolderAndAnswersItsExitCode) {
  TemporaryFolder folder;
  ProcessOptions touch;
  touch.program = "touch";  // found on PATH
  // touch creates one file per argument, so the file names show what the program received. A shell
  // in between would have cut x;y into two commands.
  touch.arguments = ProcessRunner::SplitArguments("'a b' '$(id)' x;y");
  touch.workingDirectory = folder.path();
  ProcessResult result = ProcessRunner::Run(touch);
  ASSERT_TRUE(result.started) << result.error;
  EXPECT_EQ(result.exitCode, 0);
  for (const char* name : {"a b", "$(id)", "x;y"}) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;

  ProcessOptions failing;
  failing.program = "/bin/sh";
  failing.arguments = {"-c", "exit 3"};
  EXPECT_EQ(ProcessRunner::Run(failing).exitCode, 3);
}

TEST(ProcessRunner, AProgramThatWritesMoreThanAPipeHoldsRunsToItsEnd) {
  ProcessOptions chatty;
  chatty.program = "/bin/sh";
  // Three million bytes go to each stream in turn, far more than a pipe buffers. If either were
  // left unread, head would block on its write and this test would hang rather than fail.
  chatty.arguments = {"-c", "head -c 3000000 /dev/zero; head -c 3000000 /dev/zero >&2"};
  chatty.silent = true;
  ProcessResult result = ProcessRunner::Run(chatty);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exitCode, 0);
}

TEST(ProcessRunner, AMissingProgramDoesNotStartAndSaysWhy) {
  ProcessOptions missing;
  missing.program = "/no/such/program";
  ProcessResult result = ProcessRunner::Run(missing);
  EXPECT_FALSE(result.started);
  EXPECT_NE(result.error.find("/no/such/program"), std::string::npos);
}

}  // namespace

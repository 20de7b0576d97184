// Running an external program: its folder, its arguments, its output and the
// callback afterwards.
#include "kit/cmd_helper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "support/temporary_folder.h"

namespace {

using WexaKit::CMDHelper;

// Runs real programs through the command helper and judges them by the files they leave, the log
// lines captured and whether the callback ran. The fixture points the application's data path at a
// temporary folder for the length of a test and restores it afterwards.
class CMDHelperTest : public ::testing::Test {
 protected:
  CMDHelperTest() { Application::SetPersistentDataPath(folder.path()); }
  ~CMDHelperTest() override { Application::SetPersistentDataPath(savedDataPath); }
  // Member initialisers run before the constructor body, so this reads the old path before the
  // body overwrites it.
  std::string savedDataPath = Application::persistentDataPath();
  TemporaryFolder folder;
};

TEST_F(CMDHelperTest, RunsTheProgramInTheDataFolderWithoutAShellThenCallsBack) {
  LogCapture capture;
  bool called = false;
  // Double quotes group words, while $ and ; stay literal, so touch receives three arguments and
  // makes three files.
  CMDHelper::RunCommand(
      "touch", "made-here \"two words\" $HOME;x", [&] { called = true; }, true);
  EXPECT_TRUE(called);
  for (const char* name : {"made-here", "two words", "$HOME;x"})
    EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{"touch made-here \"two words\" $HOME;x", "Callback1"}));
}

TEST_F(CMDHelperTest, AChattyProgramRunsToItsEndAndNoCallbackMeansNoCallbackLine) {
  LogCapture capture;
  // Two million bytes are more than a pipe normally buffers, so the program could not finish if
  // its output were left unread.
  CMDHelper::RunCommand("/bin/sh", "-c 'head -c 2000000 /dev/zero'", nullptr, false);
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"/bin/sh -c 'head -c 2000000 /dev/zero'"}));
}

TEST_F(CMDHelperTest, AProgramThatCannotStartIsAnErrorAndTheCallbackIsNotCalled) {
  bool called = false;
  EXPECT_THROW(CMDHelper::RunCommand(
                   "/no/such/program", "", [&] { called = true; }, true),
               std::runtime_error);
  EXPECT_FALSE(called);
}

}  // namespace

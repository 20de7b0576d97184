// The real executable, started as a player or a script starts it: SIGTERM,
// SIGINT and SIGHUP end a run the clean way and its save holds what the
// summary reports; a second game on the same data directory is refused; a
// game killed with SIGKILL leaves a save that opens cleanly; and bad
// arguments end with a message naming them and a non-zero status; the
// timeline's last row reads as the summary; content from another folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"
#include "support/file_text.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// "name: value" lines of a summary.
std::map<std::string, std::string> SummaryLines(const std::string& text) {
  std::map<std::string, std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    size_t colon = line.find(": ");
    if (colon != std::string::npos) lines[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return lines;
}

/// One run of the game executable, its output kept in files.
class GameProcess {
 public:
  GameProcess(const std::vector<std::string>& args, const fs::path& outputs) : out_(outputs / "out"), err_(outputs / "err") {
    std::vector<std::string> argv = {CANNONFALL_GAME_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
      std::vector<char*> pointers;
      for (std::string& arg : argv) pointers.push_back(arg.data());
      pointers.push_back(nullptr);
      if (!freopen(out_.c_str(), "w", stdout) || !freopen(err_.c_str(), "w", stderr)) _exit(126);
      execve(argv[0].c_str(), pointers.data(), environ);
      _exit(127);
    }
  }
  ~GameProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  pid_t pid() const { return pid_; }
  void Signal(int signal) const { kill(pid_, signal); }
  /// Waits for the end; the wait status.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  std::string out() const { return ReadFile(out_); }
  std::string err() const { return ReadFile(err_); }

 private:
  fs::path out_;
  fs::path err_;
  pid_t pid_ = -1;
};

class GameProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "cannonfall-process-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    data_ = dir_ / "data";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  /// A long headless bot run on the test's data directory.
  std::vector<std::string> LongRun() const {
    return {"--headless", "--autoplay", "--seconds", "100000", "--seed", "3", "--data-dir", data_.string()};
  }
  /// Waits until the game's log holds `part`; false after a minute.
  bool WaitForLog(const std::string& part) const {
    for (int tries = 0; tries < 6000; ++tries) {
      if (ReadFile(data_ / "cannonfall.log").find(part) != std::string::npos) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  fs::path Outputs(const std::string& name) const {
    fs::create_directories(dir_ / name);
    return dir_ / name;
  }

  fs::path dir_;
  fs::path data_;
};

TEST_F(GameProcessTest, AQuitSignalEndsTheRunCleanlyAndTheSaveHoldsWhatItEarned) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    fs::remove_all(data_);
    GameProcess game(LongRun(), Outputs(strsignal(signal)));
    // Signalled after its first level-up: the bonus is on the line too.
    ASSERT_TRUE(WaitForLog("####GetCoinsForLevel 1")) << game.err();
    game.Signal(signal);
    int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << game.err();
    const std::string name = signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
    EXPECT_NE(ReadFile(data_ / "cannonfall.log").find("Quitting on " + name), std::string::npos);

    std::map<std::string, std::string> summary = SummaryLines(game.out());
    ASSERT_TRUE(summary.count("money")) << game.out();
    const std::string money = summary["money"].substr(0, summary["money"].find(' '));
    auto saved = PreferenceStore::Open(PreferenceStore::PathIn(data_.string()));
    EXPECT_EQ(saved->GetString("MONEY"), money);
    EXPECT_EQ(std::to_string(saved->GetInt("CURRENT_LEVEL", -1)), summary["level"]);
    EXPECT_GE(saved->GetInt("CURRENT_LEVEL", -1), 1);
  }
}

TEST_F(GameProcessTest, ASecondGameOnTheSameDataDirectoryIsRefused) {
  GameProcess first(LongRun(), Outputs("first"));
  // Well into play, so its quit handlers are in place for the SIGTERM below
  // (the "starting" line comes before they are installed).
  ASSERT_TRUE(WaitForLog("####GetCoinsForLevel 1")) << first.err();
  const std::string before = ReadFile(data_ / "prefs.sqlite");

  GameProcess second({"--headless", "--frames", "10", "--data-dir", data_.string()}, Outputs("second"));
  int status = second.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(second.err(), "cannonfall: another Cannonfall (process " + std::to_string(first.pid()) +
                              ") is already using the data directory " + data_.string() + "\n");
  EXPECT_EQ(second.out(), "");

  first.Signal(SIGTERM);
  status = first.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << first.err();
  // Once the first is gone the directory is free again.
  GameProcess third({"--headless", "--frames", "10", "--data-dir", data_.string()}, Outputs("third"));
  status = third.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << third.err();
}

TEST_F(GameProcessTest, AGameKilledMidRunLeavesASaveThatOpensCleanly) {
  {
    GameProcess game(LongRun(), Outputs("killed"));
    // Killed once its first level-up is in the save (read as another
    // process would, while the game runs).
    bool levelSaved = false;
    for (int tries = 0; tries < 6000 && !levelSaved; ++tries) {
      std::this_thread::sleep_for(10ms);
      if (!fs::exists(data_ / "prefs.sqlite")) continue;
      auto reader = PreferenceStore::Open(PreferenceStore::PathIn(data_.string()));
      levelSaved = reader->GetInt("CURRENT_LEVEL", 0) >= 1;
    }
    ASSERT_TRUE(levelSaved) << game.err();
    game.Signal(SIGKILL);
    int status = game.Wait();
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  GameProcess next({"--headless", "--frames", "60", "--data-dir", data_.string()}, Outputs("next"));
  int status = next.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(next.err(), "");  // no warning: nothing was damaged or moved aside
  std::map<std::string, std::string> summary = SummaryLines(next.out());
  EXPECT_NE(summary["level"], "0");  // the level-up before the kill was kept
  for (const auto& entry : fs::directory_iterator(data_))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}

TEST_F(GameProcessTest, BadArgumentsAreNamedWithANonZeroStatus) {
  const fs::path aFile = dir_ / "a-file";
  std::ofstream(aFile) << "not a directory";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;  // the start of what is printed on stderr
  };
  const Case cases[] = {
      {{"--seconds", "inf"}, 2, "cannonfall: --seconds needs a number of seconds from 0 to 1000000, not 'inf'\n"},
      {{"--seconds", "1e99"}, 2, "cannonfall: --seconds needs a number of seconds from 0 to 1000000, not '1e99'\n"},
      {{"--frames", "-1"}, 2, "cannonfall: --frames needs a whole number of frames from 0 to 60000000, not '-1'\n"},
      {{"--data-dir", ""}, 2, "cannonfall: --data-dir needs a directory, not ''\n"},
      {{"--fly"}, 2, "cannonfall: unknown option '--fly'\n"},
      {{"--headless", "--set", "noSuchSetting=1"}, 2, "cannonfall: --set noSuchSetting: there is no setting \"noSuchSetting\"\n"},
      {{"--headless", "--set", "httpTimeoutSeconds=soon"},
       2,
       "cannonfall: --set httpTimeoutSeconds: the setting \"httpTimeoutSeconds\" takes a whole number, not \"soon\"\n"},
      {{"--headless", "--frames", "1", "--data-dir", aFile.string()},
       1,
       "cannonfall: the data directory " + aFile.string() + " cannot be used: it is not a directory\n"},
      {{"--headless", "--frames", "1", "--data-dir", (aFile / "sub").string()},
       1,
       "cannonfall: the data directory " + (aFile / "sub").string() + " cannot be used: Not a directory\n"},
      {{"--bot", "pro"}, 2, "cannonfall: --bot needs novice or expert, not 'pro'\n"},
      {{"--timeline", ""}, 2, "cannonfall: --timeline needs a file name, not ''\n"},
      {{"--content", ""}, 2, "cannonfall: --content needs a folder, not ''\n"},
      {{"--headless", "--frames", "1", "--timeline", (aFile / "t.csv").string()},
       1,
       "cannonfall: the timeline " + (aFile / "t.csv").string() + " cannot be written: Not a directory\n"},
      {{"--headless", "--frames", "1", "--content", (dir_ / "none").string()},
       2,
       "cannonfall: the content folder " + (dir_ / "none").string() + " is not a folder\n"},
      {{"--headless", "--frames", "1", "--content", dir_.string()},
       2,
       "cannonfall: the content folder " + dir_.string() + ": palette.json"},
      {{"--headless", "--frames", "1", "--screenshot", dir_.string()},
       1,
       "cannonfall: the screenshot " + dir_.string() + " cannot be written: it is a directory\n"},
      {{"--headless", "--frames", "1", "--screenshot", (aFile / "x.png").string()},
       1,
       "cannonfall: the screenshot " + (aFile / "x.png").string() + " cannot be written: there is no directory " +
           aFile.string() + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    GameProcess game(c.args, Outputs("bad"));
    int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_EQ(game.err().substr(0, c.error.size()), c.error);
  }
  GameProcess help({"--help"}, Outputs("help"));
  int status = help.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(help.out().find("  --data-dir DIR"), std::string::npos) << help.out();
  EXPECT_EQ(help.err(), "");
}

/// The values of a CSV line.
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

TEST_F(GameProcessTest, ATimelineHasARowEachMinuteAndItsLastRowIsTheSummary) {
  struct Case {
    std::string bot;
    std::string seconds;
    std::vector<std::string> rowSeconds;
  };
  // A run of whole minutes ends on its last minute's row; any other gets a
  // row of its own at the end.
  const Case cases[] = {{"expert", "120", {"60.00", "120.00"}}, {"novice", "150", {"60.00", "120.00", "150.00"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bot + " " + c.seconds);
    const fs::path timeline = dir_ / (c.bot + ".csv");
    GameProcess game({"--headless", "--autoplay", "--bot", c.bot, "--seconds", c.seconds, "--seed", "4", "--timeline",
                      timeline.string()},
                     Outputs(c.bot));
    int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.err();
    std::istringstream in(ReadFile(timeline));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), c.rowSeconds.size() + 1) << ReadFile(timeline);
    const std::vector<std::string> header = CsvFields(lines[0]);
    EXPECT_EQ(lines[0],
              "seconds,game_clock,level,money,waves,blocks_destroyed,blocks_at_bottom,game_overs,upgrades_bought,"
              "quests_collected,interstitials_shown,rewarded_videos_completed");
    for (size_t i = 0; i < c.rowSeconds.size(); ++i) EXPECT_EQ(CsvFields(lines[i + 1])[0], c.rowSeconds[i]);

    std::map<std::string, std::string> summary = SummaryLines(game.out());
    auto before = [](const std::string& text, char end) { return text.substr(0, text.find(end)); };
    const std::vector<std::string> expected = {
        summary["seconds played"],  before(summary["game clock"], ' '), summary["level"],
        before(summary["money"], ' '), summary["waves"], summary["blocks destroyed"], summary["blocks at the bottom"],
        summary["game overs"],      summary["upgrades bought"], summary["quests collected"],
        summary["interstitials shown"], summary["rewarded videos completed"]};
    EXPECT_EQ(CsvFields(lines.back()), expected) << game.out();
    // Counts only grow from row to row.
    EXPECT_LE(std::stoi(CsvFields(lines[1])[5]), std::stoi(CsvFields(lines.back())[5]));
  }
}

TEST_F(GameProcessTest, ContentIsReadFromTheFolderGivenAndCheckedAsUsual) {
  const fs::path copy = dir_ / "content";
  fs::copy(CANNONFALL_SOURCE_DIR "/assets", copy, fs::copy_options::recursive);
  const std::vector<std::string> run = {"--headless", "--autoplay", "--seconds", "30", "--seed", "2"};
  auto play = [&](std::vector<std::string> args, const std::string& name) {
    GameProcess game(args, Outputs(name));
    int status = game.Wait();
    EXPECT_TRUE(WIFEXITED(status));
    std::map<std::string, std::string> summary = SummaryLines(game.out());
    summary.erase("wall time");
    summary.erase("speed");
    return std::make_pair(WEXITSTATUS(status), std::make_pair(summary, game.err()));
  };
  std::vector<std::string> fromCopy = run;
  fromCopy.insert(fromCopy.end(), {"--content", copy.string()});
  // The same files in another folder play the same game.
  auto built = play(run, "built");
  auto copied = play(fromCopy, "copied");
  EXPECT_EQ(copied.first, 0) << copied.second.second;
  EXPECT_EQ(copied.second.first, built.second.first);
  // A fault in the copy is found there, and named with its folder.
  std::ofstream(copy / "blocks.json") << "{ \"blocks\": [] }";
  auto broken = play(fromCopy, "broken");
  EXPECT_EQ(broken.first, 2);
  EXPECT_EQ(broken.second.second.rfind("cannonfall: the content folder " + copy.string() + ": blocks.json", 0), 0u)
      << broken.second.second;
}

}  // namespace

// What the save holds after the game ends, however it ends. Each scenario
// (a purchase, a level-up with its panel still open, a quest reward, the
// offline reward) runs in a child process on a real store file, which then
// quits cleanly, is asked to quit by SIGTERM, or is killed with SIGKILL.
// After each, the save holds exactly what was earned and paid: a kill loses
// only the hit earnings since the last save, and never keeps a purchase
// without its price or a reward without its money.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "economy_fixture.h"
#include "platform/engine/quit_signals.h"

namespace economy_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

enum class Ending { CleanQuit, Signal, Kill };

const char* Name(Ending ending) {
  switch (ending) {
    case Ending::CleanQuit: return "clean quit";
    case Ending::Signal: return "SIGTERM";
    case Ending::Kill: return "SIGKILL";
  }
  return "";
}

class SaveScenarioTest : public EconomyFixture {
 public:
  // What the scenarios' actions reach.
  using EconomyFixture::bar;
  using EconomyFixture::stats;
  using EconomyFixture::world;
  QuestRow questRow;

 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    std::string pattern = (fs::path(::testing::TempDir()) / "save-scenario-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    EconomyFixture::TearDown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  /// Everything a scenario needs: preferences before the start, rows of the
  /// scene, and what the player does once the game runs.
  struct Scenario {
    const char* name;
    std::vector<std::pair<std::string, int32_t>> storedInts;
    std::vector<std::pair<std::string, std::string>> storedTexts;
    bool withQuestRow;
    void (*act)(SaveScenarioTest& test);
    const char* money;  // saved money, not counting the one hit after the action
    std::vector<std::pair<std::string, int32_t>> savedInts;
    std::vector<std::pair<std::string, std::string>> savedTexts;
  };

  /// The child: plays `scenario` on the store at `path`, hits once more for
  /// a coin nobody saved yet, then ends the way asked. Never returns.
  [[noreturn]] void PlayInChild(const Scenario& scenario, Ending ending, const std::string& path) {
    auto file = PreferenceStore::Open(path);
    PlayerPrefs::SetStore(file.get());
    for (const auto& [key, value] : scenario.storedInts) PlayerPrefs::SetInt(key, value);
    for (const auto& [key, value] : scenario.storedTexts) PlayerPrefs::SetString(key, value);
    world = std::make_unique<World>();
    quests = nullptr;
    BuildScene();
    if (scenario.withQuestRow) questRow = AddQuest(1, Level::Type::destroyBlock, 10, 0);
    world->RunGameSeconds(0.6);  // started, offline reward paid, quest rows loaded
    scenario.act(*this);
    stats->AddMoney(Amount(1));

    const fs::path ready = fs::path(path).parent_path() / "ready";
    if (ending == Ending::Signal) QuitSignals::Install();
    if (ending != Ending::CleanQuit) std::ofstream(ready) << "ready";
    if (ending == Ending::Kill) {
      while (true) pause();
    }
    if (ending == Ending::Signal) {
      // The executable's frame loop, in small: frames until a signal asks to quit.
      while (!QuitSignals::Received()) world->Frame();
    }
    world->Shutdown();
    PlayerPrefs::SetStore(nullptr);
    file.reset();
    _exit(0);
  }

  /// Runs one scenario to its end; true when the child ended as expected.
  bool Run(const Scenario& scenario, Ending ending, const std::string& path) {
    const fs::path ready = fs::path(path).parent_path() / "ready";
    fs::remove(ready);
    pid_t pid = fork();
    if (pid == 0) PlayInChild(scenario, ending, path);
    if (ending != Ending::CleanQuit) {
      for (int tries = 0; tries < 30000 && !fs::exists(ready); ++tries) std::this_thread::sleep_for(1ms);
      kill(pid, ending == Ending::Kill ? SIGKILL : SIGTERM);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (ending == Ending::Kill) return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  fs::path dir_;
};

TEST_F(SaveScenarioTest, TheSaveHoldsExactlyWhatWasEarnedHoweverTheGameEnds) {
  const std::string thirtyMinutesAgo = LocalClock::Format(clock.now - std::chrono::minutes{30});
  const std::string now = LocalClock::Format(clock.now);
  const Scenario scenarios[] = {
      {"purchase",
       {},
       {},
       false,
       [](SaveScenarioTest& t) {
         t.stats->AddMoney(Amount(1000));  // hit earnings the ten-second save has not seen
         t.stats->UpgradeBallDamage();      // costs 150
       },
       "850",
       {{"BALLDAMAGE", 1}},
       {}},
      {"level-up with its panel open",
       {},
       {},
       false,
       [](SaveScenarioTest& t) {
         t.stats->AddMoney(Amount(100));
         t.bar->destroyedBlocks = 100;
         t.world->Frame();  // level 1, bonus 850, time stopped under the panel
       },
       "950",
       {{"CURRENT_LEVEL", 1}, {"DESTROYEDBLOCKS", 0}},
       {}},
      {"quest reward",
       {{"QUEST_PROGRESSION_1", 10}},
       {},
       true,
       [](SaveScenarioTest& t) {
         t.stats->AddMoney(Amount(50));
         t.questRow.level->CollectMoney(500);
       },
       "550",
       {{"QUEST_COLLECTED_1", 1}, {"QUEST_PROGRESSION_1", 10}},
       {}},
      {"offline reward",
       // Level 2, 5 % offline income, away 30 minutes: 30 x 1 x 2 x 2 x 5 / 40.
       {{"CURRENT_LEVEL", 2}, {"OFFLINE", 1}},
       {{"OLD_LOGIN_TIME", thirtyMinutesAgo}},
       false,
       [](SaveScenarioTest&) {},
       "15",
       {},
       {{"OLD_LOGIN_TIME", now}}},
  };
  for (const Scenario& scenario : scenarios) {
    for (Ending ending : {Ending::CleanQuit, Ending::Signal, Ending::Kill}) {
      SCOPED_TRACE(std::string(scenario.name) + ", " + Name(ending));
      const std::string path = (dir_ / (std::to_string(&scenario - scenarios) + Name(ending)) / "prefs.sqlite").string();
      fs::create_directories(fs::path(path).parent_path());
      ASSERT_TRUE(Run(scenario, ending, path));

      LogCapture opening;
      auto saved = PreferenceStore::Open(path);
      EXPECT_TRUE(opening.entries().empty()) << ::testing::PrintToString(opening.Lines());
      // The hit after the action is saved by a quit, not by a kill.
      const Amount money = Amount::Parse(scenario.money) + Amount(ending == Ending::Kill ? 0 : 1);
      EXPECT_EQ(saved->GetString("MONEY"), money.ToString());
      for (const auto& [key, value] : scenario.savedInts) EXPECT_EQ(saved->GetInt(key, -1), value) << key;
      for (const auto& [key, value] : scenario.savedTexts) EXPECT_EQ(saved->GetString(key), value) << key;
    }
  }
}

}  // namespace
}  // namespace economy_test

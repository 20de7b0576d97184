// The preference store: typed entries with defaults, literal keys, a real
// file shared with other processes, and recovery from bad files.

#include "platform/engine/preference_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <variant>

#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "support/file_text.h"

// Exercises PreferenceStore through its public calls: in-memory stores for the value rules, files
// in a temporary directory for sharing and recovery, and environment variables for the default
// location. The multi-process tests start this same program again with a gtest filter, hand it a
// job through CANNONFALL_ variables and read the result from its exit status. Empty marker files
// in the shared directory line the writers up. The recovery tests build a bad file, open it at the
// fixed time kNow and compare the moved-aside copy byte for byte. A LogCapture has to exist before
// the Open whose messages it checks.
extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// 2024-03-05 06:07:08 UTC, the stamp of every moved-aside file below.
const std::chrono::system_clock::time_point kNow =
    std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + 6h + 7min + 8s;
// kNow as it appears after ".corrupt-" in a file name. The two constants must change together, or
// the aside names built by the recovery tests no longer match.
constexpr const char* kStamp = "20240305-060708";

// Replaces the whole file. The stream closes on return, so a following Open or ReadFile sees all
// the bytes. Empty `bytes` still create the file, which is how the ready and go markers are made.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

// The same size and seed give the same bytes each time, so a test can call this again to get the
// expected content instead of keeping a copy.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// A fresh directory per test, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string and leaves the
    // real directory name in `pattern`.
    std::string pattern = (fs::path(::testing::TempDir()) / "prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // With the error_code overload a failed removal does not throw out of TearDown.
    fs::remove_all(dir_, ec);
  }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// ---------------------------------------------------------------- values

using Written = std::variant<std::monostate, int32_t, float, std::string>;

// One value written under a single key, and what each of the three typed getters must then return.
// Only the getter of the written type may differ from its default.
struct TypeCase {
  const char* name;
  Written written;  // monostate: nothing written
  int32_t wantInt;
  float wantFloat;
  std::string wantString;
};

// None of the cases writes these defaults, so a result equal to one proves that the getter found
// no entry of its type. Text "42" read as an int must give -7, not 42.
constexpr int32_t kIntDefault = -7;
constexpr float kFloatDefault = -7.5f;
const std::string kStringDefault = "dflt";

TEST(PreferenceStoreValues, EachTypeReadsBackOnlyAsItself) {
  // The explicit length 3 is needed: built from the literal alone, the string would end at the
  // zero byte and hold just "a".
  const std::string withZero("a\0b", 3);
  const std::string longText(100000, 'x');
  const TypeCase cases[] = {
      {"absent", std::monostate{}, kIntDefault, kFloatDefault, kStringDefault},
      {"int 42", int32_t{42}, 42, kFloatDefault, kStringDefault},
      {"int 0 is not absent", int32_t{0}, 0, kFloatDefault, kStringDefault},
      {"int min", int32_t{INT32_MIN}, INT32_MIN, kFloatDefault, kStringDefault},
      {"int max", int32_t{INT32_MAX}, INT32_MAX, kFloatDefault, kStringDefault},
      {"float 0.1", 0.1f, kIntDefault, 0.1f, kStringDefault},
      {"float 2 stays a float", 2.0f, kIntDefault, 2.0f, kStringDefault},
      {"float max", FLT_MAX, kIntDefault, FLT_MAX, kStringDefault},
      {"float denormal", 1e-40f, kIntDefault, 1e-40f, kStringDefault},
      {"float infinity", INFINITY, kIntDefault, INFINITY, kStringDefault},
      {"empty text is not absent", std::string(), kIntDefault, kFloatDefault, ""},
      {"text of a number stays text", std::string("42"), kIntDefault, kFloatDefault, "42"},
      {"text 1.50 keeps its spelling", std::string("1.50"), kIntDefault, kFloatDefault, "1.50"},
      {"text 007 keeps its zeros", std::string("007"), kIntDefault, kFloatDefault, "007"},
      {"text with a zero byte", withZero, kIntDefault, kFloatDefault, withZero},
      {"unicode text", std::string("Münzen ✓ 金"), kIntDefault, kFloatDefault, "Münzen ✓ 金"},
      {"long text", longText, kIntDefault, kFloatDefault, longText},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = PreferenceStore::InMemory();
    // At most one of these three branches runs. For monostate none does, and the key stays
    // unwritten.
    if (auto* i = std::get_if<int32_t>(&c.written)) store->SetInt("k", *i);
    if (auto* f = std::get_if<float>(&c.written)) store->SetFloat("k", *f);
    if (auto* s = std::get_if<std::string>(&c.written)) store->SetString("k", *s);
    // Presence depends on the write, not on the value: int 0 and empty text must both count as
    // present.
    EXPECT_EQ(store->HasKey("k"), !std::holds_alternative<std::monostate>(c.written));
    EXPECT_EQ(store->GetInt("k", kIntDefault), c.wantInt);
    // Compared exactly, so a store that rounded 0.1f or flushed 1e-40f to zero would fail here.
    EXPECT_EQ(store->GetFloat("k", kFloatDefault), c.wantFloat);
    EXPECT_EQ(store->GetString("k", kStringDefault), c.wantString);
  }
}

TEST(PreferenceStoreValues, ALaterWriteOfAnotherTypeReplacesTheEntry) {
  auto store = PreferenceStore::InMemory();
  store->SetInt("MONEY", 5);
  store->SetString("MONEY", "12.5");
  // The default shows that the old 5 is gone, not kept beside the new text under the same key.
  EXPECT_EQ(store->GetInt("MONEY", -1), -1);
  EXPECT_EQ(store->GetString("MONEY"), "12.5");
  store->SetFloat("MONEY", 3.25f);
  EXPECT_EQ(store->GetString("MONEY", "none"), "none");
  EXPECT_EQ(store->GetFloat("MONEY"), 3.25f);
  store->SetInt("MONEY", 9);
  EXPECT_EQ(store->GetInt("MONEY"), 9);
  EXPECT_EQ(store->GetFloat("MONEY", -1.0f), -1.0f);
}

TEST(PreferenceStoreValues, KeysAreStoredLiterally) {
  // Quotes, SQL, LIKE wildcards, parameter markers and near-duplicates.
  const std::vector<std::string> keys = {
      "'",
      "\"",
      "'; DROP TABLE prefs; --",
      "\" OR 1=1 --",
      "k%",
      "%",
      "_",
      "k_",
      "?1",
      "",
      "key with spaces",
      "ключ",
      std::string("a\0b", 3),
      "a",
      "A",
  };
  auto store = PreferenceStore::InMemory();
  for (const std::string& key : keys) store->SetString(key, key + "!");
  // All keys are written before the first is read, and each value contains its own key. If "a" and
  // "A" shared an entry, one of them would come back with the other's text.
  for (const std::string& key : keys) EXPECT_EQ(store->GetString(key, "absent"), key + "!") << key;
  // These were never written. "k" would be found only if "k%" acted as a pattern, and "kx" only if
  // "k%" or "k_" did.
  EXPECT_FALSE(store->HasKey("k"));
  EXPECT_FALSE(store->HasKey("kx"));
  EXPECT_FALSE(store->HasKey("prefs"));

  // Taken as a wildcard, this would empty the store. The loop below checks that everything but the
  // two deleted keys remains, including "A" and the key that starts with "a" and a zero byte.
  store->DeleteKey("%");
  store->DeleteKey("a");
  EXPECT_FALSE(store->HasKey("%"));
  EXPECT_FALSE(store->HasKey("a"));
  for (const std::string& key : keys) {
    EXPECT_EQ(store->HasKey(key), key != "%" && key != "a") << key;
  }
}

TEST(PreferenceStoreValues, DeleteKeyAndDeleteAll) {
  auto store = PreferenceStore::InMemory();
  store->SetInt("SOUND", 1);
  store->SetFloat("volume", 0.5f);
  store->SetString("MONEY", "10");
  store->DeleteKey("SOUND");
  // Deleting a key that does not exist must have no effect on the others.
  store->DeleteKey("never written");
  EXPECT_FALSE(store->HasKey("SOUND"));
  EXPECT_EQ(store->GetInt("SOUND", 3), 3);
  EXPECT_TRUE(store->HasKey("MONEY"));
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("MONEY"));
  EXPECT_FALSE(store->HasKey("volume"));
  store->SetInt("SOUND", 0);  // the store still works after DeleteAll
  EXPECT_EQ(store->GetInt("SOUND", 3), 0);
}

TEST(PreferenceStoreValues, LoadHelpersCheckTypeAndRangeAndNameTheKey) {
  auto store = PreferenceStore::InMemory();
  store->SetInt("LEVEL", 12);
  store->SetInt("HUGE", INT32_MAX);
  store->SetInt("NEGATIVE", -118);
  store->SetString("TEXT", "12");
  store->SetFloat("REAL", 1.5f);
  struct Case {
    const char* key;
    int32_t want;
    const char* warning;  // empty: none
  };
  const Case cases[] = {
      {"LEVEL", 12, ""},
      {"ABSENT", 7, ""},
      {"HUGE", 7, "Preference \"HUGE\" holds 2147483647, outside 0 to 100; using 7"},
      {"NEGATIVE", 7, "Preference \"NEGATIVE\" holds -118, outside 0 to 100; using 7"},
      {"TEXT", 7, "Preference \"TEXT\" is not a whole number; using 7"},
      {"REAL", 7, "Preference \"REAL\" is not a whole number; using 7"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the count of one below covers this call alone.
    LogCapture capture;
    // The fallback is 7 and the accepted range 0 to 100. HUGE and ABSENT both give 7, but only
    // HUGE logs a warning: a missing key is no error, a stored value out of range is.
    EXPECT_EQ(store->LoadInt(c.key, 7, 0, 100), c.want) << c.key;
    if (std::string(c.warning).empty()) {
      EXPECT_TRUE(capture.entries().empty()) << c.key;
    } else {
      ASSERT_EQ(capture.entries().size(), 1u) << c.key;
      EXPECT_EQ(capture.entries()[0].level, LogLevel::Warning);
      EXPECT_EQ(capture.entries()[0].line, c.warning);
    }
  }
  LogCapture capture;
  EXPECT_EQ(store->LoadString("TEXT", "0"), "12");
  EXPECT_EQ(store->LoadString("ABSENT", "0"), "0");
  EXPECT_TRUE(capture.entries().empty());
  // The int 12 must not be turned into "12". This comes after the check for an empty capture,
  // because it adds the one line that the next statement expects.
  EXPECT_EQ(store->LoadString("LEVEL", "0"), "0");
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{"Preference \"LEVEL\" is not a text; using \"0\""});
}

// ------------------------------------------------------------ PlayerPrefs

TEST(PlayerPrefsFacade, ForwardsToTheInstalledStoreAndFallsBackToMemory) {
  // Nothing installed: a lazily made in-memory store answers.
  PlayerPrefs::SetStore(nullptr);
  // The fallback store lives as long as the process, so entries left by an earlier test are
  // cleared first.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("SOUND", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("SOUND", 0), 1);
  EXPECT_TRUE(PlayerPrefs::Store().IsInMemory());

  auto store = PreferenceStore::InMemory();
  // SetStore gets a plain pointer and `store` keeps ownership, so the facade must be set back to
  // nullptr before this test ends and the object is destroyed.
  PlayerPrefs::SetStore(store.get());
  EXPECT_EQ(&PlayerPrefs::Store(), store.get());
  EXPECT_FALSE(PlayerPrefs::HasKey("SOUND"));
  PlayerPrefs::SetString("MONEY", "1.23K");
  PlayerPrefs::SetFloat("f", 0.5f);
  PlayerPrefs::Save();
  EXPECT_EQ(store->GetString("MONEY"), "1.23K");
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.5f);
  PlayerPrefs::DeleteKey("f");
  EXPECT_FALSE(store->HasKey("f"));

  PlayerPrefs::SetStore(nullptr);
  // SOUND is still 1 because the fallback store was kept while another was installed. MONEY went
  // only to the installed one.
  EXPECT_EQ(PlayerPrefs::GetInt("SOUND", 0), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("MONEY"));
  PlayerPrefs::DeleteAll();
}

// ------------------------------------------------------- other processes

constexpr const char* kJobVariable = "CANNONFALL_PREFS_CHILD_JOB";
constexpr const char* kPathVariable = "CANNONFALL_PREFS_CHILD_PATH";
// "A" or "B": it starts the writer's own keys and ends the name of its ready file.
constexpr const char* kPrefixVariable = "CANNONFALL_PREFS_CHILD_PREFIX";
// The directory where the ready and go markers are exchanged.
constexpr const char* kDirVariable = "CANNONFALL_PREFS_CHILD_DIR";
// Used by the writing child and by the parent's check. The last keys are A199 and B199, and the
// parent names B199 literally, so change that line along with this number.
constexpr int kKeysPerWriter = 200;

// Runs this test program again as a separate process that runs only the
// child test below, with `variables` added to its environment.
class ChildProcess {
 public:
  // Everything that allocates is done before fork, which leaves only execve and _exit for the
  // child to call.
  explicit ChildProcess(const std::vector<std::pair<std::string, std::string>>& variables) {
    // GTEST_* variables (sharding, output files) belong to the parent run.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
      if (std::string_view(*entry).rfind("GTEST_", 0) != 0) environment.emplace_back(*entry);
    }
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
    // These pointers refer into the strings of `environment`, so that vector must not grow from
    // here on. execve finds the end of the list by the null pointer.
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = CANNONFALL_TEST_PROGRAM;
    // Must spell the suite and test name of the child test exactly. Rename them together, or the
    // new process will not run the job.
    std::string filter = "--gtest_filter=PreferenceStoreChild.RunsTheJobOfItsParent";
    char* argv[] = {program.data(), filter.data(), nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      execve(program.c_str(), argv, envp.data());
      // Reached only when execve fails. _exit skips the exit handlers and stream buffers copied
      // from the parent, and the nonzero status makes Passed() false.
      _exit(127);
    }
  }
  pid_t pid() const { return pid_; }
  /// Waits for the child; true when its test passed.
  bool Passed() {
    int status = 0;
    // pid_ is -1 after a failed fork and once the child has been reaped, so the result can be
    // collected only once. After Running() has returned false, Passed() returns false too,
    // whatever the child's status was.
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return false;
    // Forgets the pid so that the destructor does not wait a second time.
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  /// True while the child has not exited (reaps it if it has).
  bool Running() {
    int status = 0;
    if (pid_ <= 0) return false;
    // With WNOHANG, waitpid returns 0 at once while the child is still alive.
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
  }
  // Waits for a child that was not collected, for example after a failed ASSERT, so that it has
  // ended before TearDown removes the directory it works in.
  ~ChildProcess() {
    if (pid_ > 0) Passed();
  }

 private:
  pid_t pid_ = -1;
};

// Waits (polling) until `path` exists; false if `until` says to stop.
template <typename Until>
bool WaitForFile(const fs::path& path, Until stop) {
  // 60000 tries with a sleep of 1 ms each: it gives up after a minute or somewhat more.
  for (int tries = 0; tries < 60000; ++tries) {
    if (fs::exists(path)) return true;
    if (stop()) return false;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// An unset variable and an empty one both give "". A caller that must tell them apart has to ask
// std::getenv itself.
std::string Getenv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The other half of the tests below: what a second process does.
TEST(PreferenceStoreChild, RunsTheJobOfItsParent) {
  const std::string job = Getenv(kJobVariable);
  // In an ordinary run the job variable is unset and this test skips. It does work only when a
  // ChildProcess has set it.
  if (job.empty()) GTEST_SKIP() << "runs only as the second process of the tests below";
  // Opened before the ready marker is written, so the parent's go signal releases the writes and
  // not the opening.
  auto store = PreferenceStore::Open(Getenv(kPathVariable));
  ASSERT_FALSE(store->IsInMemory());
  if (job == "verify") {
    EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 12);
    EXPECT_EQ(store->GetFloat("volume"), 0.75f);
    EXPECT_EQ(store->GetString("MONEY"), "1.5E+30");
    // MONEY was written as text, and the type must survive the trip through the file as well as
    // the value.
    EXPECT_EQ(store->GetInt("MONEY", -1), -1);
    EXPECT_FALSE(store->HasKey("deleted"));
    store->SetString("writtenByChild", "yes");
  } else if (job == "write") {
    const std::string prefix = Getenv(kPrefixVariable);
    const fs::path dir = Getenv(kDirVariable);
    // Only the existence of this file matters, so it is left empty.
    WriteFile(dir / ("ready-" + prefix), "");
    ASSERT_TRUE(WaitForFile(dir / "go", [] { return false; }));
    const std::string other = prefix == "A" ? "B" : "A";
    for (int i = 0; i < kKeysPerWriter; ++i) {
      // A0 to A199 and B0 to B199 never overlap, so both writers' entries must all survive.
      // "shared" is the one key they compete for.
      store->SetInt(prefix + std::to_string(i), i);
      store->SetString("shared", prefix);
      store->HasKey(other + std::to_string(i));  // reads while the other writes
    }
  } else {
    // A mistyped job name fails the child and, through its exit status, the parent test.
    FAIL() << "unknown job " << job;
  }
}

using PreferenceStoreProcessTest = TempDirTest;

TEST_F(PreferenceStoreProcessTest, EntriesSurviveARestartAndReachAnotherProcess) {
  const std::string path = PathOf("prefs.sqlite");
  {
    // The inner scope closes this store, which stands in for the restart. The values are then read
    // through new connections.
    auto store = PreferenceStore::Open(path);
    ASSERT_FALSE(store->IsInMemory());
    store->SetInt("CURRENT_LEVEL", 12);
    store->SetFloat("volume", 0.75f);
    store->SetString("MONEY", "1.5E+30");
    store->SetInt("deleted", 1);
    store->DeleteKey("deleted");
  }
  // Held open while the child writes: the write must show without reopening.
  auto store = PreferenceStore::Open(path);
  ChildProcess child({{kJobVariable, "verify"}, {kPathVariable, path}});
  // Passed() returns only after the child has exited, so its write is complete before the next
  // line reads it.
  ASSERT_TRUE(child.Passed());
  EXPECT_EQ(store->GetString("writtenByChild"), "yes");
}

TEST_F(PreferenceStoreProcessTest, TwoProcessesWritingAtOnceKeepEveryEntry) {
  const std::string path = PathOf("prefs.sqlite");
  auto store = PreferenceStore::Open(path);  // a third connection, reading throughout
  const std::string dir = dir_.string();
  ChildProcess a(
      {{kJobVariable, "write"}, {kPathVariable, path}, {kPrefixVariable, "A"}, {kDirVariable, dir}});
  ChildProcess b(
      {{kJobVariable, "write"}, {kPathVariable, path}, {kPrefixVariable, "B"}, {kDirVariable, dir}});
  // Both open the store first, then start writing together.
  ASSERT_TRUE(WaitForFile(dir_ / "ready-A", [&] { return !a.Running(); }));
  // The callback ends the wait early when the child dies before reporting ready, instead of
  // polling for the full minute.
  ASSERT_TRUE(WaitForFile(dir_ / "ready-B", [&] { return !b.Running(); }));
  WriteFile(dir_ / "go", "");
  EXPECT_TRUE(a.Passed());
  EXPECT_TRUE(b.Passed());

  for (const std::string prefix : {"A", "B"}) {
    for (int i = 0; i < kKeysPerWriter; ++i) {
      // The stored values run from 0 to 199, so the default -1 can only mean a lost entry.
      ASSERT_EQ(store->GetInt(prefix + std::to_string(i), -1), i) << prefix << i;
    }
  }
  // Either writer may have been last, but the value must be one of the two written.
  const std::string shared = store->GetString("shared");
  EXPECT_TRUE(shared == "A" || shared == "B") << shared;
  store.reset();

  // Reopened, the file passes its check: no warning, nothing moved aside.
  LogCapture capture;
  auto reopened = PreferenceStore::Open(path);
  EXPECT_FALSE(reopened->IsInMemory());
  EXPECT_TRUE(capture.entries().empty());
  EXPECT_EQ(reopened->GetInt("B199", -1), 199);
}

TEST_F(PreferenceStoreProcessTest, ATransactionReachesTheFileWholeAtItsOutermostCommit) {
  const std::string path = PathOf("prefs.sqlite");
  auto store = PreferenceStore::Open(path);
  auto other = PreferenceStore::Open(path);  // what another process would see
  // Written outside a transaction, so it is in the file at once. `other` must keep reading this
  // 500 until the purchase commits.
  store->SetString("MONEY", "500");
  {
    PreferenceStore::Transaction purchase(*store);
    store->SetString("MONEY", "200");
    {
      // The end of this inner scope must not commit. The two checks on `other` below would already
      // see BALLDAMAGE if it did.
      PreferenceStore::Transaction inner(*store);
      store->SetInt("BALLDAMAGE", 3);
    }
    store->DeleteKey("OLD");
    // The writer reads its own writes at once; the file has none of them yet.
    EXPECT_EQ(store->GetString("MONEY"), "200");
    EXPECT_EQ(store->GetInt("BALLDAMAGE"), 3);
    EXPECT_EQ(other->GetString("MONEY"), "500");
    EXPECT_FALSE(other->HasKey("BALLDAMAGE"));
  }
  // `purchase` has just gone out of scope, and its changes appear together on the second
  // connection without reopening it.
  EXPECT_EQ(other->GetString("MONEY"), "200");
  EXPECT_EQ(other->GetInt("BALLDAMAGE"), 3);
  EXPECT_TRUE(store->Save());
}

TEST_F(PreferenceStoreProcessTest, NewFilesAreReadableByTheirOwnerOnly) {
  // Neither "new" nor "new/dir" exists yet, so Open creates both and their permissions can be
  // checked as well.
  const std::string path = PathOf("new/dir/prefs.sqlite");
  auto store = PreferenceStore::Open(path);
  // The write ensures that the -wal and -shm files exist. SQLite normally removes them when the
  // last connection closes, so the store stays open during the checks.
  store->SetInt("SOUND", 1);
  for (const std::string& file : {path, path + "-wal", path + "-shm", PathOf("new/dir"), PathOf("new")}) {
    ASSERT_TRUE(fs::exists(file)) << file;
    // Only the group and other bits are compared, because the owner's bits differ: directories
    // need execute, files do not.
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
        << file;
  }
}

// ------------------------------------------------------------- bad files

// True when `line` says that `path` was moved to `aside`, with a reason.
bool IsMovedLine(const std::string& line, const std::string& path, const std::string& aside) {
  const std::string start = "Preference store " + path + " could not be read (";
  const std::string end = "); moved it to " + aside + " and started a fresh one";
  // The strict length comparison requires at least one character of reason between the parentheses
  // and keeps `start` and `end` from overlapping.
  return line.size() > start.size() + end.size() && line.starts_with(start) && line.ends_with(end);
}

// For tests that do not fix how many lines are logged: one matching line is enough.
bool HasMovedLine(const LogCapture& capture, const std::string& path, const std::string& aside) {
  for (const std::string& line : capture.Lines())
    if (IsMovedLine(line, path, aside)) return true;
  return false;
}

// A real store file of 300 entries, closed.
std::string MakeStoreFile(const std::string& path) {
  {
    // Closed before the file is read, because SQLite then moves the write-ahead log into the main
    // file. 300 values of 40 bytes make 12000 bytes, enough to reach past the first 4096 that one
    // of the cases below leaves intact.
    auto store = PreferenceStore::Open(path);
    for (int i = 0; i < 300; ++i) store->SetString("entry" + std::to_string(i), std::string(40, 'v'));
  }
  return ReadFile(path);
}

// The returned bytes are later compared with the moved-aside file, so `make` must return exactly
// what it left on disk. It is a plain function pointer, so the lambdas cannot capture anything.
struct BadFileCase {
  const char* name;
  std::string (*make)(const std::string& path);  // writes the file, returns its bytes
};

const BadFileCase kBadFiles[] = {
    {"random bytes",
     [](const std::string& path) {
       WriteFile(path, RandomBytes(8192, 7));
       return ReadFile(path);
     }},
    {"a text file",
     [](const std::string& path) {
       WriteFile(path, "MONEY=100\nSOUND=1\n");
       return ReadFile(path);
     }},
    {"a database header followed by garbage",
     [](const std::string& path) {
       std::string bytes = MakeStoreFile(path);
       // An SQLite header is 100 bytes long. Keeping it and the file's length means the file still
       // looks like a database and fails only further in.
       std::string damaged = bytes.substr(0, 100) + RandomBytes(bytes.size() - 100, 11);
       WriteFile(path, damaged);
       return damaged;
     }},
    {"damaged data pages",
     [](const std::string& path) {
       std::string bytes = MakeStoreFile(path);
       // Overwrites bytes 4104, 4201, 4298 and so on. The first 4096 bytes, which hold the header,
       // stay as they were.
       for (size_t i = 4096 + 8; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(0xA5);
       WriteFile(path, bytes);
       return bytes;
     }},
    {"a prefs table of another shape",
     [](const std::string& path) {
       std::string bytes = MakeStoreFile(path);
       // Renames the value column in the stored schema; the file stays sound.
       size_t column = bytes.find(" value)");
       // Both strings are 7 characters long, so nothing else in the file shifts. If the text is
       // not found the file stays a good store, nothing is moved aside, and the test fails.
       if (column != std::string::npos) bytes.replace(column, 7, " vaxue)");
       WriteFile(path, bytes);
       return bytes;
     }},
    {"another program's database with a prefs table, in rollback-journal mode",
     [](const std::string& path) {
       std::string bytes = MakeStoreFile(path);
       size_t column = bytes.find(" value)");
       if (column != std::string::npos) bytes.replace(column, 7, " vaxue)");
       // Header bytes 18 and 19 (write and read versions): 1 is the rollback
       // journal, 2 the write-ahead log. Opening in WAL mode would rewrite them.
       bytes[18] = bytes[19] = 1;
       // The returned bytes include the changed header, so the comparison also fails if Open
       // rewrites those two bytes before moving the file.
       WriteFile(path, bytes);
       return bytes;
     }},
};

using PreferenceStoreRecoveryTest = TempDirTest;

TEST_F(PreferenceStoreRecoveryTest, ABadFileIsMovedAsideAndAFreshStoreOpened) {
  for (const BadFileCase& c : kBadFiles) {
    SCOPED_TRACE(c.name);
    // The index in the array gives each case its own file, from prefs-0.sqlite on. All cases share
    // one timestamp, so a common path would make their aside names collide.
    const std::string path = PathOf(std::string("prefs-") + std::to_string(&c - kBadFiles) + ".sqlite");
    const std::string bytes = c.make(path);
    const std::string aside = path + ".corrupt-" + kStamp;

    LogCapture capture;
    auto store = PreferenceStore::Open(path, kNow);
    // ASSERT rather than EXPECT, because the next line reads the first entry.
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_TRUE(IsMovedLine(capture.Lines()[0], path, aside)) << capture.Lines()[0];
    EXPECT_EQ(capture.entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(ReadFile(aside), bytes);
    EXPECT_FALSE(store->IsInMemory());
    // Several of the bad files began as stores with an entry0. Nothing of them may turn up in the
    // fresh store.
    EXPECT_FALSE(store->HasKey("entry0"));
    store->SetInt("FIRST_LAUNCH", 1);
    store.reset();

    // The fresh file is a sound store of its own.
    capture.Clear();
    auto reopened = PreferenceStore::Open(path, kNow);
    EXPECT_TRUE(capture.entries().empty());
    EXPECT_EQ(reopened->GetInt("FIRST_LAUNCH"), 1);
  }
}

TEST_F(PreferenceStoreRecoveryTest, ATakenAsideNameGetsACounter) {
  const std::string path = PathOf("prefs.sqlite");
  const std::string aside = path + ".corrupt-" + kStamp;
  // With the plain name and "-1" both taken, the bad file must go to "-2" and the two earlier
  // files must keep their content.
  WriteFile(aside, "an earlier bad file");
  WriteFile(aside + "-1", "another one");
  WriteFile(path, RandomBytes(4096, 3));

  LogCapture capture;
  auto store = PreferenceStore::Open(path, kNow);
  EXPECT_TRUE(HasMovedLine(capture, path, aside + "-2"));
  EXPECT_EQ(ReadFile(aside), "an earlier bad file");
  EXPECT_EQ(ReadFile(aside + "-1"), "another one");
  EXPECT_EQ(ReadFile(aside + "-2"), RandomBytes(4096, 3));
}

TEST_F(PreferenceStoreRecoveryTest, TheJournalOfABadFileGoesWithIt) {
  // A write-ahead log left next to a bad file must not be replayed into the
  // fresh store that takes its place.
  const std::string other = PathOf("other.sqlite");
  const std::string path = PathOf("prefs.sqlite");
  MakeStoreFile(other);
  // One more entry while open: the log then holds a data page, not the
  // header page, so the bad file's own header still shows it is bad.
  auto live = PreferenceStore::Open(other);
  // `live` stays open to the end of the test: closing it would fold the log into other.sqlite and
  // remove the -wal file that is copied and compared below.
  live->SetString("fromAnotherFile", "stale");
  ASSERT_TRUE(fs::exists(other + "-wal"));
  fs::copy_file(other + "-wal", path + "-wal");
  WriteFile(path, RandomBytes(4096, 5));

  LogCapture capture;
  auto store = PreferenceStore::Open(path, kNow);
  const std::string aside = path + ".corrupt-" + kStamp;
  EXPECT_TRUE(HasMovedLine(capture, path, aside));
  EXPECT_EQ(ReadFile(aside), RandomBytes(4096, 5));
  // Nothing has written to `other` since the copy, so its log still shows what the moved one must
  // contain.
  EXPECT_EQ(ReadFile(aside + "-wal"), ReadFile(other + "-wal"));
  EXPECT_FALSE(store->IsInMemory());
  // This entry was in the copied log, so finding it here would mean that the log had been replayed
  // into the fresh store.
  EXPECT_FALSE(store->HasKey("fromAnotherFile"));
  EXPECT_FALSE(store->HasKey("entry0"));
}

TEST_F(PreferenceStoreRecoveryTest, MissingDirectoriesAreCreated) {
  const std::string path = PathOf("a/b/c/prefs.sqlite");
  LogCapture capture;
  auto store = PreferenceStore::Open(path);
  EXPECT_TRUE(capture.entries().empty());
  EXPECT_FALSE(store->IsInMemory());
  store->SetInt("SOUND", 1);
  EXPECT_TRUE(fs::is_regular_file(path));
}

TEST_F(PreferenceStoreRecoveryTest, AnUnusableLocationFallsBackToMemory) {
  WriteFile(PathOf("file"), "a plain file where a directory should be");
  fs::create_directory(PathOf("dir.sqlite"));
  // Two ways to be unusable: a directory that cannot be created because a plain file is in the
  // way, and a path that is itself a directory.
  const std::string paths[] = {PathOf("file/sub/prefs.sqlite"), PathOf("dir.sqlite")};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    LogCapture capture;
    std::unique_ptr<PreferenceStore> store;
    ASSERT_NO_THROW(store = PreferenceStore::Open(path, kNow));
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->IsInMemory());
    ASSERT_EQ(capture.entries().size(), 1u);
    // An error, where a moved-aside file gives only a warning: here nothing written during the run
    // is kept.
    EXPECT_EQ(capture.entries()[0].level, LogLevel::Error);
    EXPECT_TRUE(capture.ContainsPart("Preference store " + path + " could not be opened"));
    EXPECT_TRUE(capture.ContainsPart("keeping preferences in memory for this run"));
    store->SetInt("SOUND", 1);
    EXPECT_EQ(store->GetInt("SOUND"), 1);
  }
  EXPECT_TRUE(fs::is_directory(PathOf("dir.sqlite")));  // not moved aside
  EXPECT_EQ(ReadFile(PathOf("file")), "a plain file where a directory should be");
}

// -------------------------------------------------------------- location

TEST(PreferenceStoreLocation, FollowsTheXdgDataDirectory) {
  // Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all lead to
  // .local/share under HOME.
  struct Case {
    const char* xdgDataHome;  // null: unset
    const char* home;
    const char* want;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/cannonfall"},
      {nullptr, "/home/p", "/home/p/.local/share/cannonfall"},
      {"", "/home/p", "/home/p/.local/share/cannonfall"},
      {"relative/data", "/home/p", "/home/p/.local/share/cannonfall"},
  };
  const std::string savedXdg = Getenv("XDG_DATA_HOME");
  // Getenv returns "" for both unset and empty, so whether the variable existed is recorded
  // separately and the right state can be restored.
  const bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
  const std::string savedHome = Getenv("HOME");
  for (const Case& c : cases) {
    if (c.xdgDataHome) {
      setenv("XDG_DATA_HOME", c.xdgDataHome, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    setenv("HOME", c.home, 1);
    // EXPECT rather than ASSERT, so that a mismatch does not leave the test before the variables
    // are restored.
    EXPECT_EQ(PreferenceStore::DefaultDataDirectory(), c.want);
  }
  // The environment belongs to the whole process and is copied into each ChildProcess, so the
  // changed values must not outlast this test.
  if (hadXdg) {
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  setenv("HOME", savedHome.c_str(), 1);
  EXPECT_EQ(PreferenceStore::PathIn("/data/dir"), "/data/dir/prefs.sqlite");
}

}  // namespace

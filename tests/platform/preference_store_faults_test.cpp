// The preference store when the disk, not the file, is at fault: a full
// filesystem, a read-only filesystem, files and directories without
// permission. A sound save is never moved aside, the game reads what it
// can, saving is reported off with its reason, and pending writes reach the
// file once the fault is gone.
//
// The full and read-only filesystems are small tmpfs mounts, and the
// permission cases run in a child process under another user id (root
// ignores permission bits); each skips when the machine does not allow it.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

bool NothingMovedAside(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return false;
  return true;
}

// A save with money and a level, written and closed.
void MakeSave(const std::string& path) {
  auto store = PreferenceStore::Open(path);
  ASSERT_TRUE(store->IsSaving());
  store->SetString("MONEY", "1500");
  store->SetInt("CURRENT_LEVEL", 4);
}

// A directory on a tmpfs of its own, unmounted afterwards.
class SmallFilesystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "prefs-fs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  bool Remount(bool readOnly) {
    unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return mount("tmpfs", dir_.c_str(), "tmpfs", flags, "size=256k,mode=0700") == 0;
  }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  bool mounted_ = false;
};

TEST_F(SmallFilesystemTest, AFullDiskKeepsTheWriteAndRetriesItOnceThereIsRoom) {
  const std::string path = PathOf("prefs.sqlite");
  MakeSave(path);
  auto store = PreferenceStore::Open(path);
  ASSERT_TRUE(store->IsSaving());
  // Fill what is left of the filesystem.
  {
    std::ofstream filler(PathOf("filler"), std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size())) {
    }
  }
  LogCapture capture;
  {
    PreferenceStore::Transaction purchase(*store);
    store->SetString("MONEY", std::string(64 * 1024, '9'));  // needs new pages
    store->SetInt("BALLDAMAGE", 1);
  }
  EXPECT_FALSE(store->IsSaving());
  EXPECT_NE(store->savingProblem().find("full"), std::string::npos) << store->savingProblem();
  EXPECT_TRUE(capture.ContainsPart("saving is off (" + store->savingProblem() + ")")) << ::testing::PrintToString(capture.Lines());
  EXPECT_EQ(store->GetInt("BALLDAMAGE"), 1);  // the game sees what it wrote
  EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 4);
  EXPECT_TRUE(NothingMovedAside(dir_));
  EXPECT_FALSE(store->Save());  // still full

  fs::remove(PathOf("filler"));
  EXPECT_TRUE(store->Save());
  EXPECT_TRUE(store->IsSaving());
  EXPECT_TRUE(capture.ContainsPart("saving works again"));
  store.reset();
  auto reopened = PreferenceStore::Open(path);
  EXPECT_EQ(reopened->GetString("MONEY"), std::string(64 * 1024, '9'));
  EXPECT_EQ(reopened->GetInt("BALLDAMAGE"), 1);
}

TEST_F(SmallFilesystemTest, AReadOnlyFilesystemIsReadAndWrittenOnceItIsWritable) {
  const std::string path = PathOf("prefs.sqlite");
  MakeSave(path);
  ASSERT_TRUE(Remount(true)) << std::strerror(errno);
  LogCapture capture;
  auto store = PreferenceStore::Open(path);
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_FALSE(store->IsSaving());
  EXPECT_TRUE(capture.ContainsPart("saving is off")) << ::testing::PrintToString(capture.Lines());
  EXPECT_EQ(store->GetString("MONEY"), "1500");
  EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 4);
  store->SetString("MONEY", "2300");
  EXPECT_EQ(store->GetString("MONEY"), "2300");
  EXPECT_FALSE(store->Save());

  ASSERT_TRUE(Remount(false)) << std::strerror(errno);
  EXPECT_TRUE(store->Save());
  EXPECT_TRUE(store->IsSaving());
  store.reset();
  auto reopened = PreferenceStore::Open(path);
  EXPECT_EQ(reopened->GetString("MONEY"), "2300");
  EXPECT_EQ(reopened->GetInt("CURRENT_LEVEL"), 4);
  EXPECT_TRUE(NothingMovedAside(dir_));
}

// ------------------------------------------------------------ permissions

// Runs `body` in a child process under the user id `nobody`; the child's
// gtest expectations decide its exit status.
class PermissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another user";
    std::string pattern = (fs::path(::testing::TempDir()) / "prefs-perm-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.sqlite").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  /// Gives the directory and its files to `nobody`.
  void GiveAway() {
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
      ASSERT_EQ(chown(entry.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(dir_.c_str(), kNobody, kNobody), 0);
  }
  /// True when `body` passed as `nobody`.
  bool RunAsNobody(const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
      if (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0) _exit(3);
      body();
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(PermissionTest, AFileOrDirectoryThatCannotBeWrittenIsReadAndNeverMovedAside) {
  struct Case {
    const char* name;
    fs::perms file;
    fs::perms dir;
  };
  const Case cases[] = {
      {"read-only file", fs::perms::owner_read, fs::perms::owner_all},
      {"read-only directory", fs::perms::owner_read | fs::perms::owner_write,
       fs::perms::owner_read | fs::perms::owner_exec},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    MakeSave(path_);
    GiveAway();
    fs::permissions(path_, c.file);
    fs::permissions(dir_, c.dir);
    EXPECT_TRUE(RunAsNobody([&] {
      LogCapture capture;
      auto store = PreferenceStore::Open(path_);
      EXPECT_FALSE(store->IsSaving());
      EXPECT_EQ(store->GetString("MONEY"), "1500");
      EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 4);
      EXPECT_TRUE(capture.ContainsPart("saving is off")) << ::testing::PrintToString(capture.Lines());
      store->SetString("MONEY", "1600");
      EXPECT_EQ(store->GetString("MONEY"), "1600");
    }));
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_TRUE(NothingMovedAside(dir_));
    EXPECT_TRUE(fs::exists(path_));
  }
  // Once it may write again, the run's pending write goes through.
  fs::permissions(path_, fs::perms::owner_read);
  EXPECT_TRUE(RunAsNobody([&] {
    auto store = PreferenceStore::Open(path_);
    store->SetString("MONEY", "1700");
    EXPECT_FALSE(store->IsSaving());
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(store->Save());
  }));
  EXPECT_EQ(PreferenceStore::Open(path_)->GetString("MONEY"), "1700");
}

TEST_F(PermissionTest, AFileThatCannotBeReadIsLeftAloneAndNotWrittenOver) {
  MakeSave(path_);
  GiveAway();
  fs::permissions(path_, fs::perms::none);
  EXPECT_TRUE(RunAsNobody([&] {
    LogCapture capture;
    auto store = PreferenceStore::Open(path_);
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_FALSE(store->IsSaving());
    EXPECT_TRUE(capture.ContainsPart("keeping preferences in memory for this run, saving is off"));
    store->SetString("MONEY", "0");
    // Readable again, the file still must not get this run's fresh start.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(store->Save());
  }));
  EXPECT_TRUE(NothingMovedAside(dir_));
  EXPECT_EQ(PreferenceStore::Open(path_)->GetString("MONEY"), "1500");
}

}  // namespace

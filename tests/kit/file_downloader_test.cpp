// Asynchronous downloads: the worker's reports reach the main thread in
// frames, a failed download completes too, and the completed flag follows
// onDone.
#include "kit/file_downloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/engine/world.h"
#include "support/temporary_folder.h"
#include "tools/server_process.h"
#include "support/file_text.h"

namespace {

using WexaKit::FileDownloader;

// Downloads from a real local server process while the test plays the part of the main loop,
// stepping the World until the completed flag turns true. Progress and completion reports are
// delivered during those frames, and the callbacks check that they run on the test's own thread.
// The fixture collects every progress report of its Download helper, and the tests compare the
// reports with the file left on disk.
class FileDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 3 << 20 is 3,145,728 bytes, large enough that the body does not fit in one small read.
    big = std::string(3 << 20, 'x');
    std::ofstream(folder / "remote.json") << "{\"big\": \"" << big << "\"}";
    server = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--db", folder / "stats.db", "--remote-config", folder / "remote.json"});
  }
  /// Downloads and runs frames until onDone; answers its report.
  DownloadResult Download(const std::string& url, const std::string& path) {
    std::optional<DownloadResult> result;
    FileDownloader::DownloadFile(
        url, path,
        [&](const DownloadProgress& report) {
          EXPECT_EQ(std::this_thread::get_id(), mainThread);
          progress.push_back(report);
        },
        [&](const DownloadResult& report) {
          EXPECT_EQ(std::this_thread::get_id(), mainThread);
          EXPECT_FALSE(FileDownloader::DownloadCompleted());  // only after onDone has returned
          result = report;
        });
    EXPECT_FALSE(FileDownloader::DownloadCompleted());
    // At one millisecond or more per frame, 60000 frames allow at least a minute.
    for (int frames = 0; !FileDownloader::DownloadCompleted() && frames < 60000; ++frames) {
      world.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(result.has_value());
    return result.value_or(DownloadResult{"never completed", false});
  }

  // Members are destroyed in reverse order, so the server goes before the folder that holds its
  // database and configuration.
  TemporaryFolder folder;
  World world;
  std::thread::id mainThread = std::this_thread::get_id();
  std::string big;
  std::unique_ptr<ServerProcess> server;
  std::vector<DownloadProgress> progress;
};

TEST_F(FileDownloaderTest, ADownloadReportsProgressOnTheMainThreadAndReplacesTheFile) {
  std::string path = folder / "download.json";
  // The old file has 4 MiB and the new body just over 3 MiB, so a file overwritten in place
  // without truncation would keep a tail of '#' and fail the comparison.
  std::ofstream(path) << std::string(4 << 20, '#');  // longer than what replaces it
  DownloadResult result = Download(server->origin() + "/remote-config", path);
  EXPECT_TRUE(result.ok()) << result.error;
  // The server answers compact JSON: the space after the colon in the staged file is gone, which
  // makes the body 3,145,738 bytes.
  std::string expected = "{\"big\":\"" + big + "\"}";
  EXPECT_EQ(ReadFile(path), expected);
  ASSERT_FALSE(progress.empty());
  for (size_t i = 1; i < progress.size(); ++i)
    EXPECT_GE(progress[i].bytesReceived, progress[i - 1].bytesReceived);
  EXPECT_EQ(progress.back().bytesReceived, static_cast<int64_t>(expected.size()));
  EXPECT_EQ(progress.back().totalBytes, static_cast<int64_t>(expected.size()));
  EXPECT_EQ(progress.back().percentage, 100);
}

TEST_F(FileDownloaderTest, AnErrorStatusOrARefusalCompletesWithTheErrorAndKeepsTheOldFile) {
  std::string path = folder / "download.json";
  std::ofstream(path) << "old";
  DownloadResult missing = Download(server->origin() + "/no-such-file", path);
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error, "HTTP status 404");
  EXPECT_FALSE(missing.cancelled);

  // Nothing listens on this port, so the failure comes from the connection and there is no HTTP
  // status to report.
  int closed = ServerProcess::ClosedPort(folder / "closed.db");
  DownloadResult refused = Download("http://127.0.0.1:" + std::to_string(closed) + "/remote-config", path);
  EXPECT_FALSE(refused.ok());
  EXPECT_FALSE(refused.error.empty());
  EXPECT_EQ(ReadFile(path), "old");
}

TEST_F(FileDownloaderTest, ANewDownloadCancelsTheOneUnderWayWhichNeverMarksTheNewOneCompleted) {
  std::optional<DownloadResult> first;
  bool completedSeenByFirst = true;
  FileDownloader::DownloadFile(server->origin() + "/remote-config", folder / "first.json", nullptr,
                               [&](const DownloadResult& report) {
                                 first = report;
                                 completedSeenByFirst = FileDownloader::DownloadCompleted();
                               });
  DownloadResult second = Download(server->origin() + "/games/summary", folder / "second.json");
  EXPECT_TRUE(second.ok()) << second.error;
  // The cancelled worker reports when it next looks at its cancel flag, which
  // may be after the second download is done: give it frames to come back.
  for (int frames = 0; !first.has_value() && frames < 60000; ++frames) {
    world.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(first.has_value());  // it completes, cancelled or (if it was quick) whole
  EXPECT_TRUE(first->cancelled || first->ok());
  EXPECT_FALSE(completedSeenByFirst);
  if (first->cancelled) {
    EXPECT_FALSE(std::filesystem::exists(folder / "first.json"));
  }
}

}  // namespace

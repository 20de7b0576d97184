#include "kit/file_downloader.h"

#include "platform/engine/main_thread_queue.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"

namespace WexaKit {

namespace {

// The download under way. Replacing it cancels the old one and waits for its
// worker, which stops at its next progress check.
std::unique_ptr<FileDownload>& Running() {
  static std::unique_ptr<FileDownload> running;
  return running;
}

// Counts downloads, so that a cancelled one never marks its successor done.
std::atomic<int> generation{0};

}  // namespace

void FileDownloader::DownloadFile(const std::string& address, const std::string& location,
                                  ProgressCallback onProgress, DoneCallback onDone) {
  _onProgress = std::move(onProgress);
  _onDone = std::move(onDone);
  _completed = false;
  int mine = ++generation;
  Running().reset();

  std::shared_ptr<MainThreadQueue> queue = World::HasCurrent() ? World::Current().mainThreadQueue() : nullptr;
  auto toMainThread = [queue](std::function<void()> work) {
    if (queue)
      queue->Post(std::move(work));
    else
      work();
  };
  ProgressCallback progress = _onProgress;
  DoneCallback done = _onDone;
  Running() = std::make_unique<FileDownload>(
      address, location, HttpOptions::FromSettings(Settings::Current()),
      [toMainThread, progress](const DownloadProgress& report) {
        if (progress) toMainThread([progress, report] { progress(report); });
      },
      [toMainThread, done, mine](const DownloadResult& report) {
        toMainThread([done, report, mine] {
          if (done) done(report);
          if (mine == generation) _completed = true;
        });
      });
}

}  // namespace WexaKit

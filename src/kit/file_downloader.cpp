#include "kit/file_downloader.h"

#include <vector>

#include "platform/engine/main_thread_queue.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"

namespace WexaKit {

namespace {

// The download under way, and those cancelled whose workers may still be
// winding down (a worker sees the cancel at its next progress check, up to a
// second later, so the caller does not wait for it here).
struct Downloads {
  std::unique_ptr<FileDownload> running;
  std::vector<std::unique_ptr<FileDownload>> retiring;

  void Replace(std::unique_ptr<FileDownload> next) {
    std::erase_if(retiring, [](const auto& old) { return old->finished(); });
    if (running) {
      running->Cancel();
      retiring.push_back(std::move(running));
    }
    running = std::move(next);
  }
};
Downloads& All() {
  static Downloads downloads;
  return downloads;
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

  std::shared_ptr<MainThreadQueue> queue = World::HasCurrent() ? World::Current().mainThreadQueue() : nullptr;
  auto toMainThread = [queue](std::function<void()> work) {
    if (queue)
      queue->Post(std::move(work));
    else
      work();
  };
  ProgressCallback progress = _onProgress;
  DoneCallback done = _onDone;
  All().Replace(std::make_unique<FileDownload>(
      address, location, HttpOptions::FromSettings(Settings::Current()),
      [toMainThread, progress](const DownloadProgress& report) {
        if (progress) toMainThread([progress, report] { progress(report); });
      },
      [toMainThread, done, mine](const DownloadResult& report) {
        toMainThread([done, report, mine] {
          if (done) done(report);
          if (mine == generation) _completed = true;
        });
      }));
}

}  // namespace WexaKit

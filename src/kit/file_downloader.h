#pragma once
// FileDownloader: downloads a link into a file without blocking the caller.
// The transfer runs on a worker thread; its progress reports and its
// completion are handed to the main thread through the engine's main-thread
// queue and run there in a later frame (with no World, they run on the
// worker). A failed download completes too, with the error in its report.
// Starting another download cancels the one under way without waiting for
// it: it completes as cancelled, with the callbacks it was started with.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/file_download.h"

namespace WexaKit {

class FileDownloader {
 public:
  FileDownloader() = delete;

  using ProgressCallback = std::function<void(const DownloadProgress&)>;
  using DoneCallback = std::function<void(const DownloadResult&)>;

  /// Starts downloading `address` into the file `location`. The file is
  /// replaced only by a complete download with a 2xx status.
  static void DownloadFile(const std::string& address, const std::string& location,
                           ProgressCallback onProgress, DoneCallback onDone);
  /// True when the last download has ended and its onDone has returned;
  /// false from DownloadFile on. Safe from any thread.
  static bool DownloadCompleted() { return _completed.load(); }

 private:
  static inline std::atomic<bool> _completed{false};
  static inline ProgressCallback _onProgress;
  static inline DoneCallback _onDone;
};

}  // namespace WexaKit

#pragma once
// FileDownload: one download of a link into a file on a worker thread of its
// own. Progress and the completion are reported on that worker; whoever
// needs them on the main thread posts them to the main-thread queue.
// The file is replaced only when the whole answer arrived with a 2xx
// status (see FileReplacement). Destroying the download cancels it and
// waits for the worker, which then reports the completion as cancelled.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "platform/net/http_options.h"
#include "platform/net/request_canceller.h"

/// How far a download is.
struct DownloadProgress {
  int64_t bytesReceived = 0;
  int64_t totalBytes = 0;  ///< 0 while the size is not known
  int percentage = 0;      ///< 0..100; 0 while the size is not known
};

/// How a download ended.
struct DownloadResult {
  std::string error;  ///< empty on success
  bool cancelled = false;
  bool ok() const { return error.empty() && !cancelled; }
};

class FileDownload {
 public:
  using OnProgress = std::function<void(const DownloadProgress&)>;
  using OnDone = std::function<void(const DownloadResult&)>;

  /// Starts the worker at once. Callbacks run on the worker; `onDone` runs
  /// exactly once, last.
  FileDownload(std::string url, std::string path, HttpOptions options, OnProgress onProgress, OnDone onDone);
  ~FileDownload();
  FileDownload(const FileDownload&) = delete;
  FileDownload& operator=(const FileDownload&) = delete;

  /// Stops the worker's transfer at once (also one waiting on a silent
  /// server); the completion then reports cancelled.
  void Cancel() {
    cancel_ = true;
    canceller_.CancelAll();
  }
  /// True once onDone has returned; safe from any thread.
  bool finished() const { return finished_; }

 private:
  void Run(std::string url, std::string path, HttpOptions options, OnProgress onProgress, OnDone onDone);

  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  RequestCanceller canceller_;
  std::thread worker_;
};

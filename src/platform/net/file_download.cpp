#include "platform/net/file_download.h"

#include "platform/net/curl_request.h"
#include "platform/net/file_replacement.h"

FileDownload::FileDownload(std::string url, std::string path, HttpOptions options, OnProgress onProgress,
                           OnDone onDone) {
  // A download may run far longer than an ordinary request; only a stalled
  // connection, not a big file, should end it.
  options.totalTimeoutMs = 0;
  worker_ = std::thread(&FileDownload::Run, this, std::move(url), std::move(path), std::move(options),
                        std::move(onProgress), std::move(onDone));
}

FileDownload::~FileDownload() {
  Cancel();
  if (worker_.joinable()) worker_.join();
}

void FileDownload::Run(std::string url, std::string path, HttpOptions options, OnProgress onProgress,
                       OnDone onDone) {
  DownloadResult result;
  FileReplacement file(path);
  if (!file.ok()) {
    result.error = file.error();
  } else {
    CurlRequest request(url, options);
    // Stalled for 30 s below 1 byte/s counts as a failure.
    curl_easy_setopt(request.handle(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(request.handle(), CURLOPT_LOW_SPEED_TIME, 30L);
    // Uncompressed, so that the progress counts the bytes of the file itself.
    curl_easy_setopt(request.handle(), CURLOPT_ACCEPT_ENCODING, nullptr);
    int64_t written = 0;
    request.SetBodySink([&file, &written](const char* data, size_t size) {
      written += static_cast<int64_t>(size);
      return file.Write(data, size);
    });
    int64_t lastReported = -1;
    request.SetProgressSink([&](int64_t received, int64_t total) {
      if (cancel_) return false;
      if (received != lastReported && onProgress) {
        lastReported = received;
        DownloadProgress progress{received, total, total > 0 ? static_cast<int>(received * 100 / total) : 0};
        onProgress(progress);
      }
      return true;
    });
    HttpResponse response = request.Perform(&canceller_);
    if (cancel_) {
      result.cancelled = true;
    } else if (response.status == 0) {
      result.error = response.error;
    } else if (!response.ok()) {
      result.error = "HTTP status " + std::to_string(response.status);
    } else if (!file.Commit()) {
      result.error = file.error();
    } else if (onProgress && lastReported != written) {
      // The whole file, reported even when curl's last progress call came before the last bytes.
      onProgress(DownloadProgress{written, written, 100});
    }
  }
  if (onDone) onDone(result);
  finished_ = true;
}

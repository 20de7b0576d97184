// FileDownload in the browser: there are no worker threads to download on,
// so a download ends as it starts, with an error that says why; the file is
// left as it was.

#include "platform/net/file_download.h"

FileDownload::FileDownload(std::string, std::string, HttpOptions, OnProgress, OnDone onDone) {
  DownloadResult result;
  result.error = "file downloads are not available in the browser";
  if (onDone) onDone(result);
  finished_ = true;
}

FileDownload::~FileDownload() = default;

#pragma once
// BlockingHttp: requests that hold the calling thread until they end. For
// tools and worker threads only; the game never calls them on the main
// thread, where a slow server would freeze the frame.

#include <memory>
#include <string>

#include "platform/net/http_client.h"
#include "platform/net/http_options.h"
#include "platform/net/request_canceller.h"

class BlockingHttp {
 public:
  explicit BlockingHttp(HttpOptions options = {}) : options_(std::move(options)) {}
  /// Requests that `canceller` can end from another thread (see RequestCanceller).
  BlockingHttp(HttpOptions options, std::shared_ptr<RequestCanceller> canceller)
      : options_(std::move(options)), canceller_(std::move(canceller)) {}

  /// GETs `url` and answers what came back (status 0 and an error when nothing did).
  HttpResponse Get(const std::string& url) const;
  /// POSTs `body` to `url`.
  HttpResponse Post(const std::string& url, std::string body, const std::string& contentType) const;
  /// GETs `url` into the file at `path`. The body goes to a temporary file
  /// beside it that replaces the file only when the whole answer arrived with
  /// a 2xx status, so a failed download leaves the old file as it was. The
  /// response's body is empty; on a file error, status 0 and the error.
  HttpResponse SaveToFile(const std::string& url, const std::string& path) const;

 private:
  HttpOptions options_;
  std::shared_ptr<RequestCanceller> canceller_;
};

#pragma once
// NetworkManager: blocking HTTP GET of a text, and of a link into a file,
// both sent with the same desktop-browser user agent. They hold the calling
// thread until the answer is in: call them from a worker, never from the
// main thread. Time-outs and redirects follow the http* settings.

#include <stdexcept>
#include <string>
#include <string_view>

namespace WexaKit {

/// A request that brought no usable answer: no connection, a time-out, an
/// error status or a file that could not be written. The message says which.
class NetworkError : public std::runtime_error {
 public:
  NetworkError(const std::string& message, int status) : std::runtime_error(message), status_(status) {}
  /// The HTTP status, or 0 when no answer came.
  int status() const { return status_; }

 private:
  int status_;
};

class NetworkManager {
 public:
  NetworkManager() = delete;

  static constexpr std::string_view userAgent =
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/60.0.3112.113 Safari/537.36";

  /// The body of `uri` as text. Throws NetworkError.
  static std::string GetWWW(const std::string& uri);
  /// Writes the body of `uri` into the file at `path`, replacing what it
  /// held. A failed request leaves the old file as it was. Throws NetworkError.
  static void SaveLinkToFile(const std::string& uri, const std::string& path);
};

}  // namespace WexaKit

#pragma once
// HttpOptions: the limits every request of the game runs under. They come
// from the settings so that a slow network or a local test server can be
// served without a rebuild.
//
//   httpConnectTimeoutSeconds  time to reach the server (default 10)
//   httpTimeoutSeconds         time for the whole request (default 30)
//   httpMaxRedirects           redirects followed before giving up (default 5)
//   httpMaxResponseBytes       larger answers are cut off as errors (default
//                              256 KiB: the game's answers are a few hundred
//                              bytes, and a server sending without end must
//                              not fill the memory); file downloads are not
//                              limited by it

#include <cstdint>
#include <string>

class Settings;

struct HttpOptions {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  long maxRedirects = 5;
  int64_t maxResponseBytes = 256 << 10;
  /// Sent as User-Agent when not empty.
  std::string userAgent;

  /// Reads the limits above from `settings`, keeping the defaults for absent keys.
  static HttpOptions FromSettings(const Settings& settings);
};

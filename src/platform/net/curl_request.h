#pragma once
// CurlRequest: one libcurl easy handle set up the way every request of the
// game is made: http and https only, TLS peers and host names verified,
// time-outs and the redirect limit of HttpOptions, a redirect never leaving
// https for plain http. The body goes to memory or to a sink the owner
// gives. Internal to src/platform/net.

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/net/http_client.h"
#include "platform/net/http_options.h"

class RequestCanceller;

/// Makes curl's global state ready once per process; safe from any thread.
void EnsureCurlReady();

class CurlRequest {
 public:
  /// Receives body bytes; false stops the transfer as an error.
  using BodySink = std::function<bool(const char* data, size_t size)>;
  /// Receives (received, total) byte counts; total is 0 when unknown.
  /// False cancels the transfer.
  using ProgressSink = std::function<bool(int64_t received, int64_t total)>;

  CurlRequest(const std::string& url, const HttpOptions& options);
  ~CurlRequest();
  CurlRequest(const CurlRequest&) = delete;
  CurlRequest& operator=(const CurlRequest&) = delete;

  /// Makes the request a POST of `body` (kept alive by this object).
  void SetPost(std::string body, const std::string& contentType);
  /// Sends the body to `sink` instead of memory (no size limit then).
  void SetBodySink(BodySink sink) { bodySink_ = std::move(sink); }
  void SetProgressSink(ProgressSink sink);

  CURL* handle() const { return easy_; }
  /// Runs the request on the calling thread until it ends, or until
  /// `canceller` (if any) cancels it: then the error is "cancelled".
  HttpResponse Perform(RequestCanceller* canceller = nullptr);
  /// The response once the transfer ended with `code` (blocking or multi).
  HttpResponse Finish(CURLcode code);

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);

  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::string postBody_;
  std::string body_;
  int64_t maxBytes_ = 0;
  bool tooLarge_ = false;
  bool sinkRefused_ = false;
  BodySink bodySink_;
  ProgressSink progressSink_;
  char errorText_[CURL_ERROR_SIZE] = {};
};

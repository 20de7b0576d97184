#pragma once
// CurlHttpClient: the desktop HttpClient. All requests share one libcurl
// multi handle that BeginFrame advances without waiting, so no request can
// stall a frame; completions run their callbacks right there, on the main
// thread, at the earliest in the frame after the request was made.
// Requests still in flight when the client goes are dropped unanswered.

#include <map>
#include <memory>

#include "platform/net/http_client.h"
#include "platform/net/http_options.h"

typedef void CURLM;
class CurlRequest;

class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(HttpOptions options = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void Get(const std::string& url, Done done) override;
  void Post(const std::string& url, std::string body, std::string contentType, Done done) override;
  int pending() const override { return static_cast<int>(inFlight_.size()); }
  /// Moves every transfer on and delivers the ones that ended.
  void BeginFrame() override;

 private:
  struct Transfer {
    std::unique_ptr<CurlRequest> request;
    Done done;
  };
  void Start(std::unique_ptr<CurlRequest> request, Done done);

  HttpOptions options_;
  CURLM* multi_ = nullptr;
  std::map<void*, Transfer> inFlight_;  // by easy handle
};

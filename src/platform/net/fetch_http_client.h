#pragma once
// FetchHttpClient: the browser build's HttpClient, on the browser's own
// HTTP (emscripten's fetch, asynchronous on the main thread). The browser
// answers when it has the response, between frames; the answers wait here
// and their callbacks run from BeginFrame, so they come in a later frame on
// the main thread, as with the desktop's client. Requests to another origin
// need the server's cross-origin headers; without them the browser reports
// no answer (status 0). Requests in flight when the client goes are
// dropped unanswered.

#include <memory>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/net/http_options.h"

class FetchHttpClient : public HttpClient {
 public:
  explicit FetchHttpClient(HttpOptions options = {});
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  void Get(const std::string& url, Done done) override;
  void Post(const std::string& url, std::string body, std::string contentType, Done done) override;
  int pending() const override { return inFlight_ + static_cast<int>(answered_.size()); }
  /// Runs the callbacks of the answers that came in since the last frame.
  void BeginFrame() override;

  /// One request on its way; owned by the browser's callbacks until they run.
  struct Transfer;
  /// Where a transfer's answer goes (called from the browser's callback).
  void Answered(Done done, HttpResponse response);

 private:
  void Start(const char* method, const std::string& url, std::string body, std::string contentType, Done done);

  HttpOptions options_;
  std::shared_ptr<FetchHttpClient*> self_;  // cleared when the client goes
  int inFlight_ = 0;
  std::vector<std::pair<Done, HttpResponse>> answered_;
};

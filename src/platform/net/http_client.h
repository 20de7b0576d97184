#pragma once
// HttpClient: asynchronous HTTP for the main thread. A request never blocks
// a frame; its completion callback runs on the main thread, in a later frame,
// from the client's BeginFrame.
//
// Consumers find the client with World::Current().GetSystem<HttpClient>();
// a world without one is offline. The game adds CurlHttpClient; tests add
// ScriptedHttpClient and answer each request themselves.

#include <functional>
#include <string>

#include "platform/engine/frame_system.h"

/// What came back for one request.
struct HttpResponse {
  int status = 0;  ///< HTTP status; 0 when no answer came (see error)
  std::string body;
  std::string error;  ///< why there was no answer (refused, time-out, TLS, ...)
  bool ok() const { return status >= 200 && status < 300; }
};

class HttpClient : public FrameSystem {
 public:
  using Done = std::function<void(const HttpResponse&)>;

  /// Starts a GET of `url`; `done` runs once, on the main thread, in a later frame.
  virtual void Get(const std::string& url, Done done) = 0;
  /// Starts a POST of `body` with the given content type; `done` as for Get.
  virtual void Post(const std::string& url, std::string body, std::string contentType, Done done) = 0;
  /// Requests started and not yet completed.
  virtual int pending() const = 0;
};

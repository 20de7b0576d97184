#pragma once
// ScriptedHttpClient: the HttpClient of tests. It records every request and
// the test answers them; answers are handed to their callbacks in the next
// BeginFrame, in the order they were given, as a real client would deliver
// them. An optional responder answers each request as it is made.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_client.h"

/// One request as the client received it.
struct HttpRequest {
  std::string method;  ///< "GET" or "POST"
  std::string url;
  std::string body;
  std::string contentType;
};

class ScriptedHttpClient : public HttpClient {
 public:
  using Responder = std::function<HttpResponse(const HttpRequest&)>;

  void Get(const std::string& url, Done done) override;
  void Post(const std::string& url, std::string body, std::string contentType, Done done) override;
  int pending() const override;
  /// Delivers the answers given since the last frame.
  void BeginFrame() override;

  /// Every request made, in order, answered or not.
  const std::vector<HttpRequest>& requests() const { return requests_; }
  /// Requests not answered yet, oldest first.
  std::vector<HttpRequest> unanswered() const;
  /// Answers the oldest unanswered request; false when none waits.
  bool Respond(HttpResponse response);
  /// Answers the oldest unanswered request with `status` and `body`.
  bool Respond(int status, std::string body = {});
  /// Answers the oldest unanswered request as if no answer came (status 0).
  bool Fail(std::string error);
  /// From now on every new request is answered by `responder` (delivered in
  /// the next frame, as any other answer). An empty responder turns it off.
  void SetResponder(Responder responder) { responder_ = std::move(responder); }

 private:
  struct Call {
    HttpRequest request;
    Done done;
    std::optional<HttpResponse> answer;
  };
  void Start(HttpRequest request, Done done);

  std::vector<HttpRequest> requests_;
  std::deque<Call> waiting_;   // not answered yet
  std::deque<Call> answered_;  // answered, delivered next frame
  Responder responder_;
};

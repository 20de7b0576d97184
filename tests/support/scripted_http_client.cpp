/*
 * Moves each request through two queues: Start records it and puts it in waiting_, Respond moves
 * the oldest to answered_, and BeginFrame runs its callback. With a responder set, Start skips
 * waiting_, yet delivery still waits for BeginFrame. Delivered requests stay in requests_.
 */
#include "support/scripted_http_client.h"

void ScriptedHttpClient::Get(const std::string& url, Done done) {
  Start({"GET", url, {}, {}}, std::move(done));
}

void ScriptedHttpClient::Post(const std::string& url, std::string body, std::string contentType, Done done) {
  Start({"POST", url, std::move(body), std::move(contentType)}, std::move(done));
}

void ScriptedHttpClient::Start(HttpRequest request, Done done) {
  // Copied, because the next line moves the request into the call.
  requests_.push_back(request);
  Call call{std::move(request), std::move(done), std::nullopt};
  if (responder_) {
    call.answer = responder_(call.request);
    answered_.push_back(std::move(call));
  } else {
    waiting_.push_back(std::move(call));
  }
}

// Answered requests still count until BeginFrame takes them for delivery.
int ScriptedHttpClient::pending() const { return static_cast<int>(waiting_.size() + answered_.size()); }

std::vector<HttpRequest> ScriptedHttpClient::unanswered() const {
  std::vector<HttpRequest> out;
  for (const Call& call : waiting_) out.push_back(call.request);
  return out;
}

bool ScriptedHttpClient::Respond(HttpResponse response) {
  if (waiting_.empty()) return false;
  Call call = std::move(waiting_.front());
  waiting_.pop_front();
  call.answer = std::move(response);
  answered_.push_back(std::move(call));
  return true;
}

bool ScriptedHttpClient::Respond(int status, std::string body) {
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  return Respond(std::move(response));
}

bool ScriptedHttpClient::Fail(std::string error) {
  HttpResponse response;
  response.error = std::move(error);
  return Respond(std::move(response));
}

void ScriptedHttpClient::BeginFrame() {
  // Callbacks may start new requests; those are delivered next frame.
  std::deque<Call> due;
  // The swap leaves answered_ empty, so callbacks can add to it without disturbing the loop.
  due.swap(answered_);
  for (Call& call : due)
    if (call.done) call.done(*call.answer);
}

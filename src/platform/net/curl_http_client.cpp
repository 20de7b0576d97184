/*
 * Drives many CurlRequests through one multi handle. Get and Post build a request, and Start hands
 * its easy handle to curl and files the request under that handle. BeginFrame lets curl work,
 * turns ended transfers into responses through CurlRequest::Finish and then runs their callbacks.
 */
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <vector>

#include "platform/net/curl_request.h"

CurlHttpClient::CurlHttpClient(HttpOptions options) : options_(std::move(options)) {
  EnsureCurlReady();
  multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  // Handles leave the multi handle before clear() destroys the requests that own them; the multi
  // handle itself goes last.
  for (auto& [easy, transfer] : inFlight_) curl_multi_remove_handle(multi_, easy);
  inFlight_.clear();
  curl_multi_cleanup(multi_);
}

void CurlHttpClient::Get(const std::string& url, Done done) {
  Start(std::make_unique<CurlRequest>(url, options_), std::move(done));
}

void CurlHttpClient::Post(const std::string& url, std::string body, std::string contentType, Done done) {
  auto request = std::make_unique<CurlRequest>(url, options_);
  request->SetPost(std::move(body), contentType);
  Start(std::move(request), std::move(done));
}

void CurlHttpClient::Start(std::unique_ptr<CurlRequest> request, Done done) {
  CURL* easy = request->handle();
  curl_multi_add_handle(multi_, easy);
  // Moving the unique_ptr leaves the CurlRequest at its address, which matters because curl holds
  // pointers into it.
  inFlight_[easy] = Transfer{std::move(request), std::move(done)};
}

void CurlHttpClient::BeginFrame() {
  if (inFlight_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  // Collect first, then call back: a callback may start new requests.
  std::vector<std::pair<Transfer, HttpResponse>> ended;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto found = inFlight_.find(message->easy_handle);
    if (found == inFlight_.end()) continue;
    curl_multi_remove_handle(multi_, message->easy_handle);
    HttpResponse response = found->second.request->Finish(message->data.result);
    ended.emplace_back(std::move(found->second), std::move(response));
    inFlight_.erase(found);
  }
  for (auto& [transfer, response] : ended)
    if (transfer.done) transfer.done(response);
}

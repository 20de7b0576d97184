/*
 * Carries one libcurl easy handle from set-up to response. The constructor sets the common
 * options, and the Set calls add a POST body or sinks before the transfer starts. While it runs,
 * curl calls OnBody and OnProgress with this object as their context. Perform drives the transfer
 * and ends in Finish, which turns curl's result code into an HttpResponse.
 */
#include "platform/net/curl_request.h"

#include <mutex>

#include "platform/net/request_canceller.h"

void EnsureCurlReady() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlRequest::CurlRequest(const std::string& url, const HttpOptions& options)
    : maxBytes_(options.maxResponseBytes) {
  EnsureCurlReady();
  easy_ = curl_easy_init();
  curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  // A server may move us between its addresses, but never from https down to http.
  bool secure = url.rfind("https:", 0) == 0 || url.rfind("HTTPS:", 0) == 0;
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  // With a limit of 0 or less no redirect is followed, and the 3xx answer itself is the response.
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, options.maxRedirects);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM, safe on workers
  curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
  if (!options.userAgent.empty()) curl_easy_setopt(easy_, CURLOPT_USERAGENT, options.userAgent.c_str());
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequest::OnBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  // curl keeps this address, as it does `this` above, so the object must stay in place while the
  // handle lives.
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
  curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
}

CurlRequest::~CurlRequest() {
  // The handle goes first because it still refers to the header list.
  curl_easy_cleanup(easy_);
  curl_slist_free_all(headers_);
}

void CurlRequest::SetPost(std::string body, const std::string& contentType) {
  postBody_ = std::move(body);
  curl_easy_setopt(easy_, CURLOPT_POST, 1L);
  // curl does not copy these bytes, so they must be the member's, not the argument's. The explicit
  // size below lets the body contain zero bytes.
  curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, postBody_.data());
  curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
  headers_ = curl_slist_append(headers_, ("Content-Type: " + contentType).c_str());
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
}

void CurlRequest::SetProgressSink(ProgressSink sink) {
  progressSink_ = std::move(sink);
  curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlRequest::OnProgress);
  curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
}

size_t CurlRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<CurlRequest*>(self);
  size_t bytes = size * count;
  if (request->bodySink_) {
    if (request->bodySink_(data, bytes)) return bytes;
    request->sinkRefused_ = true;
    return 0;
  }
  // Tested before appending, so the stored body stays within the limit: with a limit of 10 and 8
  // bytes held, 2 more fit but 3 are refused.
  if (static_cast<int64_t>(request->body_.size() + bytes) > request->maxBytes_) {
    request->tooLarge_ = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  request->body_.append(data, bytes);
  return bytes;
}

int CurlRequest::OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* request = static_cast<CurlRequest*>(self);
  // A non-zero return makes curl end with CURLE_ABORTED_BY_CALLBACK, which Finish reports as
  // "cancelled".
  return request->progressSink_(static_cast<int64_t>(now), static_cast<int64_t>(total)) ? 0 : 1;
}

HttpResponse CurlRequest::Perform(RequestCanceller* canceller) {
  if (!canceller) return Finish(curl_easy_perform(easy_));
  // A multi handle of its own, so that the wait for the server can be woken.
  CURLM* multi = curl_multi_init();
  curl_multi_add_handle(multi, easy_);
  // Stands when Watch returns false or the loop ends by cancellation, so that Finish answers
  // "cancelled".
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  if (canceller->Watch(multi)) {
    bool done = false;
    while (!done && !canceller->cancelled()) {
      int running = 0;
      if (curl_multi_perform(multi, &running) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        break;
      }
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) {
          result = message->data.result;
          done = true;
        }
      }
      // Wakes early on network activity; the 1000 ms bound limits how long it takes until
      // cancelled() is read again.
      if (!done) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Comes before the cleanup, so the canceller is not left watching a multi handle that is gone.
    canceller->Unwatch(multi);
  }
  curl_multi_remove_handle(multi, easy_);
  curl_multi_cleanup(multi);
  return Finish(result);
}

HttpResponse CurlRequest::Finish(CURLcode code) {
  HttpResponse response;
  if (code != CURLE_OK) {
    // The flags are checked first because curl itself only knows that a callback refused data and
    // would give a general write error.
    if (tooLarge_)
      response.error = "the answer is larger than " + std::to_string(maxBytes_) + " bytes";
    else if (sinkRefused_)
      response.error = "the answer could not be stored";
    else if (code == CURLE_ABORTED_BY_CALLBACK)
      response.error = "cancelled";
    else
      response.error = errorText_[0] != '\0' ? errorText_ : curl_easy_strerror(code);
    return response;
  }
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  // Moves the body out, so a second call would not find it. An HTTP error such as 404 also arrives
  // here, since curl counts the transfer as a success.
  response.body = std::move(body_);
  return response;
}

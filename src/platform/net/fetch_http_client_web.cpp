/*
 * Passes requests to emscripten's fetch and queues the answers for BeginFrame. Start allocates a
 * Transfer that travels as the fetch's userData; OnSuccess and OnError both lead to Finish, which
 * builds the response, hands it to the client if that still exists, and frees the fetch and the
 * Transfer. The shared pointer cell self_ is how a late callback learns that the client is gone.
 */
#include "platform/net/fetch_http_client.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <utility>

struct FetchHttpClient::Transfer {
  // Points to a cell holding the client's address. The shared ownership keeps the cell readable
  // after the client is destroyed, when it holds null.
  std::shared_ptr<FetchHttpClient*> client;
  Done done;
  // Kept until the answer: the browser reads them when the request starts.
  std::string body;
  std::string contentType;
  // Name, value and a closing null; the value points into contentType above, so it lives as long
  // as the Transfer.
  const char* headers[3] = {nullptr, nullptr, nullptr};
};

namespace {

void Finish(emscripten_fetch_t* fetch, bool answered) {
  auto* transfer = static_cast<FetchHttpClient::Transfer*>(fetch->userData);
  HttpResponse response;
  response.status = fetch->status;
  if (fetch->data && fetch->numBytes > 0) response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  // An HTTP error such as 404 keeps its status and body and gets no error text, even when it came
  // through OnError.
  if (!answered && response.status == 0) {
    response.error = fetch->statusText[0] ? fetch->statusText : "no answer (refused, offline or not allowed across origins)";
  }
  if (FetchHttpClient* client = *transfer->client) client->Answered(std::move(transfer->done), std::move(response));
  emscripten_fetch_close(fetch);
  delete transfer;
}

void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Finish(fetch, false); }

}  // namespace

FetchHttpClient::FetchHttpClient(HttpOptions options)
    : options_(std::move(options)), self_(std::make_shared<FetchHttpClient*>(this)) {}

FetchHttpClient::~FetchHttpClient() { *self_ = nullptr; }

void FetchHttpClient::Get(const std::string& url, Done done) { Start("GET", url, {}, {}, std::move(done)); }

void FetchHttpClient::Post(const std::string& url, std::string body, std::string contentType, Done done) {
  Start("POST", url, std::move(body), std::move(contentType), std::move(done));
}

void FetchHttpClient::Start(const char* method, const std::string& url, std::string body, std::string contentType,
                            Done done) {
  auto* transfer = new Transfer{self_, std::move(done), std::move(body), std::move(contentType)};
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, method, sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = OnSuccess;
  attr.onerror = OnError;
  attr.userData = transfer;
  // Zero or less leaves the fetch without a time-out of its own.
  if (options_.totalTimeoutMs > 0) attr.timeoutMSecs = static_cast<unsigned>(options_.totalTimeoutMs);
  if (!transfer->contentType.empty()) {
    transfer->headers[0] = "Content-Type";
    transfer->headers[1] = transfer->contentType.c_str();
    attr.requestHeaders = transfer->headers;
  }
  if (std::strcmp(method, "POST") == 0) {
    attr.requestData = transfer->body.data();
    attr.requestDataSize = transfer->body.size();
  }
  // Answered takes this back when it queues the response, so pending() does not drop until
  // BeginFrame takes the answer.
  ++inFlight_;
  emscripten_fetch(&attr, url.c_str());
}

void FetchHttpClient::Answered(Done done, HttpResponse response) {
  --inFlight_;
  answered_.emplace_back(std::move(done), std::move(response));
}

void FetchHttpClient::BeginFrame() {
  // Callbacks may start new requests; those answer in a later frame.
  std::vector<std::pair<Done, HttpResponse>> ready;
  // Swapping empties the member first, so a callback that leads to a new entry in answered_ cannot
  // disturb the loop.
  ready.swap(answered_);
  for (auto& [done, response] : ready)
    if (done) done(response);
}

/*
 * Runs each request on the calling thread with a CurlRequest of its own, built from the shared
 * options and given the canceller, or null when there is none.
 */
#include "platform/net/blocking_http.h"

#include "platform/net/curl_request.h"
#include "platform/net/file_replacement.h"

HttpResponse BlockingHttp::Get(const std::string& url) const {
  return CurlRequest(url, options_).Perform(canceller_.get());
}

HttpResponse BlockingHttp::Post(const std::string& url, std::string body,
                                const std::string& contentType) const {
  CurlRequest request(url, options_);
  request.SetPost(std::move(body), contentType);
  return request.Perform(canceller_.get());
}

HttpResponse BlockingHttp::SaveToFile(const std::string& url, const std::string& path) const {
  HttpResponse response;
  // Opened before the request, so a file error ends the call without any network traffic.
  FileReplacement file(path);
  if (!file.ok()) {
    response.error = file.error();
    return response;
  }
  CurlRequest request(url, options_);
  request.SetBodySink([&file](const char* data, size_t size) { return file.Write(data, size); });
  response = request.Perform(canceller_.get());
  if (!response.ok()) return response;  // the replacement is dropped, the old file stays
  if (!file.Commit()) {
    // The server's answer was good but the file was not replaced, so its status must not pass for
    // success.
    response.status = 0;
    response.error = file.error();
  }
  return response;
}

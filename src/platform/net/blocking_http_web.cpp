// BlockingHttp in the browser: the page's only thread may never wait for the
// network, so a blocking request answers at once that it cannot be made
// (status 0 and the reason). The game's own requests go through
// HttpClient, which the browser serves.

#include "platform/net/blocking_http.h"

namespace {
HttpResponse Unavailable() {
  HttpResponse response;
  response.error = "blocking HTTP requests are not available in the browser";
  return response;
}
}  // namespace

HttpResponse BlockingHttp::Get(const std::string&) const { return Unavailable(); }

HttpResponse BlockingHttp::Post(const std::string&, std::string, const std::string&) const { return Unavailable(); }

HttpResponse BlockingHttp::SaveToFile(const std::string&, const std::string&) const { return Unavailable(); }

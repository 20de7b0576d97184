#include "kit/network_manager.h"

#include <cstdint>

#include "platform/engine/settings.h"
#include "platform/net/blocking_http.h"

namespace WexaKit {

namespace {

BlockingHttp Client() {
  HttpOptions options = HttpOptions::FromSettings(Settings::Current());
  options.userAgent = std::string(NetworkManager::userAgent);
  // The text answer is the caller's to keep; it is not cut at the game's limit.
  options.maxResponseBytes = INT64_MAX;
  return BlockingHttp(options);
}

// Raises what the caller must hear; the address is left out of the message
// because its query may carry identifiers.
void ThrowUnlessOk(const HttpResponse& response) {
  if (response.ok()) return;
  if (response.status == 0) throw NetworkError("request failed: " + response.error, 0);
  throw NetworkError("request failed with HTTP status " + std::to_string(response.status), response.status);
}

}  // namespace

std::string NetworkManager::GetWWW(const std::string& uri) {
  HttpResponse response = Client().Get(uri);
  ThrowUnlessOk(response);
  return std::move(response.body);
}

void NetworkManager::SaveLinkToFile(const std::string& uri, const std::string& path) {
  ThrowUnlessOk(Client().SaveToFile(uri, path));
}

}  // namespace WexaKit

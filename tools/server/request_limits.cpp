#include "request_limits.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "query_string.h"

bool RequestLimits::IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t code = 0;
    uint32_t lowest = 0;
    if ((byte & 0xE0) == 0xC0) {
      length = 2, code = byte & 0x1F, lowest = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3, code = byte & 0x0F, lowest = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4, code = byte & 0x07, lowest = 0x10000;
    } else {
      return false;  // a continuation byte with no lead, or 0xF8..0xFF
    }
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string RequestLimits::ShortPrefix(std::string_view text, size_t bytes) {
  if (text.size() <= bytes) return std::string(text);
  // Back off to the start of a character, so the prefix stays UTF-8.
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return std::string(text.substr(0, bytes));
}

bool RequestLimits::HasControlCharacter(std::string_view text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

std::optional<std::string> RequestLimits::FaultOf(const httplib::Request& request) {
  if (!IsValidUtf8(request.path)) return "the path is not UTF-8";
  if (!IsValidUtf8(request.body)) return "the body is not UTF-8";
  std::string ignored;
  auto pairs = ParseQueryString(QueryOfTarget(request.target), ignored);
  if (!pairs) return std::nullopt;
  for (const auto& [name, value] : *pairs) {
    if (!IsValidUtf8(name)) return "a name in the query is not UTF-8";
    std::string shown = ShortPrefix(name);
    if (!IsValidUtf8(value)) return "the value of \"" + shown + "\" is not UTF-8";
    if (HasControlCharacter(value)) return "the value of \"" + shown + "\" holds a control character";
  }
  return std::nullopt;
}

void RequestLimits::Install(httplib::Server& server) {
  server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    auto fault = FaultOf(request);
    if (!fault) return httplib::Server::HandlerResponse::Unhandled;
    response.status = 400;
    response.set_content(nlohmann::json{{"error", "unreadable request: " + *fault}}.dump(), "application/json");
    return httplib::Server::HandlerResponse::Handled;
  });
}

/*
 * Decides from a request's text whether it may reach an endpoint. Install hooks FaultOf in ahead
 * of routing and turns its answer into a 400 with a JSON error. FaultOf relies on the three text
 * helpers, and checks a name before quoting it, because the JSON library throws on text that is
 * not UTF-8.
 */
#include "request_limits.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "query_string.h"

namespace {

// The first byte of a character of two, three or four bytes: the bits that
// mark it, how many bytes follow, and the lowest code point that needs them
// (anything lower is an overlong form).
struct LeadByte {
  unsigned char mask;
  unsigned char marker;
  // Counts the lead byte too, so a length of 2 means one continuation byte.
  size_t length;
  uint32_t lowest;
};
constexpr LeadByte kLeadBytes[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};

}  // namespace

bool RequestLimits::IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ++i;
      continue;
    }
    const LeadByte* lead = nullptr;
    for (const LeadByte& form : kLeadBytes)
      if ((byte & form.mask) == form.marker) lead = &form;
    if (lead == nullptr || i + lead->length > text.size()) return false;  // a stray continuation, or cut short
    // Drops the marker bits; each continuation then adds six bits. E2 82 AC gives 0x2, then 0x82,
    // then 0x20AC.
    uint32_t code = byte & static_cast<unsigned char>(~lead->mask);
    for (size_t k = 1; k < lead->length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // C0 AF decodes to 0x2F, below the 0x80 that two bytes require, and is refused as overlong.
    if (code < lead->lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += lead->length;
  }
  return true;
}

std::string RequestLimits::ShortPrefix(std::string_view text, size_t bytes) {
  // Past this line text[bytes] exists, so the loop below can look at the first byte cut off.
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
  // Handled ends the request with this response; Unhandled lets routing continue. The server holds
  // one such handler, so setting another later would replace this check.
  server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    auto fault = FaultOf(request);
    if (!fault) return httplib::Server::HandlerResponse::Unhandled;
    response.status = 400;
    response.set_content(nlohmann::json{{"error", "unreadable request: " + *fault}}.dump(), "application/json");
    return httplib::Server::HandlerResponse::Handled;
  });
}

#pragma once
// RequestLimits: what every request must be before any endpoint reads it.
// Its path, the names and values of its query and its body are UTF-8 (a
// stored byte that is not would make every later JSON answer fail), and no
// query value holds a control character (NUL, CR, LF, ...), which would
// split or cut a line wherever the value is shown again.

#include <optional>
#include <string>
#include <string_view>

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

class RequestLimits {
 public:
  /// True when `text` is well-formed UTF-8 (no overlong forms, surrogates
  /// or code points past U+10FFFF).
  static bool IsValidUtf8(std::string_view text);
  /// True when `text` holds a byte below 0x20 or DEL.
  static bool HasControlCharacter(std::string_view text);
  /// At most the first `bytes` of the UTF-8 `text`, cut between characters:
  /// how a value is quoted in an error.
  static std::string ShortPrefix(std::string_view text, size_t bytes = 64);
  /// Why `request` is refused, or nothing when it may go on to its endpoint.
  /// A malformed query is left to the endpoint, which names the fault.
  static std::optional<std::string> FaultOf(const httplib::Request& request);
  /// Answers 400 to every request with a fault, before routing.
  static void Install(httplib::Server& server);
};

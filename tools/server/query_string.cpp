/*
 * Cuts the query out of a request target and splits it into decoded pairs, in the order sent and
 * with repeats kept; the first bad pair ends the parse with a message and no pairs.
 */
#include "query_string.h"

#include <cctype>

#include "platform/net/url.h"

namespace {

// Any text a game may use as a name, but no control characters, which no
// name needs and which would garble a log or a terminal that shows it.
bool IsName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (std::iscntrl(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::optional<QueryPairs> ParseQueryString(std::string_view query, std::string& error) {
  QueryPairs pairs;
  if (query.empty()) return pairs;
  size_t start = 0;
  // With <=, a trailing '&' still yields an empty last pair, which is refused: "a=1&" has size 4
  // and start becomes 4.
  while (start <= query.size()) {
    size_t amp = query.find('&', start);
    std::string_view pair =
        query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
    // The first '=' divides, so "a=b=c" gives "a" and "b=c". Decoding comes after splitting, so an
    // escaped '&' stays inside its value.
    size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
      error = "a pair without '='";
      return std::nullopt;
    }
    std::string name, value;
    if (!TryPercentDecode(pair.substr(0, equals), name) || !IsName(name)) {
      error = "an empty name or one with control characters";
      return std::nullopt;
    }
    if (!TryPercentDecode(pair.substr(equals + 1), value)) {
      error = "a malformed %-escape in \"" + name + "\"";
      return std::nullopt;
    }
    pairs.emplace_back(std::move(name), std::move(value));
    if (amp == std::string_view::npos) break;
    start = amp + 1;
  }
  return pairs;
}

std::string_view QueryOfTarget(std::string_view target) {
  size_t question = target.find('?');
  if (question == std::string_view::npos) return {};
  std::string_view query = target.substr(question + 1);
  if (size_t hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
  return query;
}

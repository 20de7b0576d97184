#pragma once
// QueryString: the pairs of a raw URL query ("a=1&b=x%20y"), decoded and in
// the order they came. Strict: a pair without '=', an empty name, a name
// with control characters, or a malformed %-escape makes the whole query
// unusable.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

/// The pairs of `query` (the text after '?'), or nothing when it is
/// malformed; `error` then says why.
std::optional<QueryPairs> ParseQueryString(std::string_view query, std::string& error);

/// The raw query of a request target ("/path?query" -> "query"; "" when none).
std::string_view QueryOfTarget(std::string_view target);

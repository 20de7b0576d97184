#pragma once
// JSON read from outside the server, parsed only after a first pass has seen
// that it nests no deeper than a limit: a line of 100,000 opening brackets is
// refused before any tree is built (building, printing and freeing a tree
// recurse once per level).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

/// Deepest nesting of objects and arrays the server reads; the game's own
/// events nest two levels.
constexpr int kMaxJsonDepth = 32;

/// The parsed value of `text`, or nothing when it is not JSON or nests
/// deeper than `maxDepth`; `error` then says which.
std::optional<nlohmann::json> ParseJsonWithDepthLimit(std::string_view text, std::string& error,
                                                      int maxDepth = kMaxJsonDepth);

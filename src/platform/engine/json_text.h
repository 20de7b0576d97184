#pragma once
// JsonText: reads a JSON document and, when a number in it is too large for
// a double (1e999), says which field holds it instead of failing with
// nlohmann's bare exception. Other syntax errors still reach the caller as
// nlohmann's parse_error.

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

/// Thrown for a number that a double cannot hold; `field()` is its path in
/// the document ("blocks[2].hitPoints", "statsServerPort").
class JsonNumberOutOfRange : public std::runtime_error {
 public:
  explicit JsonNumberOutOfRange(std::string field)
      : std::runtime_error(field + ": number out of range"), field_(std::move(field)) {}
  const std::string& field() const { return field_; }

 private:
  std::string field_;
};

class JsonText {
 public:
  /// Parses `text` (comments allowed when `allowComments`). Throws
  /// JsonNumberOutOfRange for an overflowing number and nlohmann's
  /// parse_error for text that is not JSON.
  static nlohmann::json Parse(std::string_view text, bool allowComments);
};

#pragma once
// ContentNode: a checked view of one value in a JSON data file. Every read
// names what it wants (a colour, a whole number in a range, a list of at
// least n items) and throws ContentError naming the file and the field path
// ("blocks[2].glow.size") when the value is missing, of the wrong kind, out
// of range, or when an object carries a field nobody reads (a typo).
//
// Cheap to copy: nodes share the parsed document. Used by the loaders at
// start-up only.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/color.h"
#include "platform/engine/vector2.h"

class ContentNode {
 public:
  /// Parses the file at `path`; `fileName` names it in errors. Throws
  /// ContentError when the file cannot be read or is not JSON.
  static ContentNode ParseFile(const std::string& path, const std::string& fileName);
  /// Parses JSON text; `fileName` names it in errors.
  static ContentNode ParseText(std::string_view text, const std::string& fileName);

  const std::string& file() const { return *file_; }
  /// Field path of this node inside the file; empty for the whole document.
  const std::string& path() const { return path_; }
  /// The path of member `key` of this node.
  std::string PathOf(std::string_view key) const;

  /// This node must be an object whose fields are all among `keys`.
  void ExpectOnly(std::initializer_list<std::string_view> keys) const;
  void ExpectOnly(const std::vector<std::string_view>& keys) const;
  bool Has(std::string_view key) const;
  /// Required member.
  ContentNode Member(std::string_view key) const;
  /// Required member that is a list of at least `minCount` (and at most `maxCount`) items.
  ContentNode List(std::string_view key, size_t minCount, size_t maxCount = SIZE_MAX) const;
  /// Item `index` of this list.
  ContentNode Item(size_t index) const;
  /// Number of items of this list.
  size_t Count() const;

  /// A non-empty text.
  std::string Text(std::string_view key) const;
  std::string Text(std::string_view key, std::string_view fallback) const;
  /// A number within [min, max].
  float Number(std::string_view key, float min, float max) const;
  float Number(std::string_view key, float min, float max, float fallback) const;
  /// A whole number within [min, max].
  int64_t Whole(std::string_view key, int64_t min, int64_t max) const;
  int64_t Whole(std::string_view key, int64_t min, int64_t max, int64_t fallback) const;
  bool Flag(std::string_view key) const;
  bool Flag(std::string_view key, bool fallback) const;
  /// "#RRGGBB" or "#RRGGBBAA".
  Color Colour(std::string_view key) const;
  Color Colour(std::string_view key, Color fallback) const;
  /// This node itself as a non-empty text (items of text lists).
  std::string AsText() const;
  /// This node itself as a colour (items of colour lists).
  Color AsColour() const;
  /// This node itself as a whole number within [min, max] (items of number lists).
  int64_t AsWhole(int64_t min, int64_t max) const;
  /// A list of two numbers, each within [min, max].
  Vector2 Pair(std::string_view key, float min, float max) const;
  Vector2 Pair(std::string_view key, float min, float max, Vector2 fallback) const;
  /// One of `names`; returns its index.
  int Choice(std::string_view key, std::initializer_list<std::string_view> names) const;
  int Choice(std::string_view key, std::initializer_list<std::string_view> names, int fallback) const;

  /// Throws ContentError for member `key` of this node.
  [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;
  /// Throws ContentError for this node.
  [[noreturn]] void FailHere(const std::string& problem) const;

 private:
  ContentNode(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* value,
              std::shared_ptr<const std::string> file, std::string path);
  /// Member `key`, or nullptr when absent; this node must be an object.
  const nlohmann::json* Find(std::string_view key) const;
  const nlohmann::json& Required(std::string_view key) const;

  std::shared_ptr<const nlohmann::json> document_;
  const nlohmann::json* value_;
  std::shared_ptr<const std::string> file_;
  std::string path_;
};

/// Reads "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseHexColour(std::string_view text, Color& out);

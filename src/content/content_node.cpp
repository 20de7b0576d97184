/*
 * Wraps a JSON tree in nodes that check a value while reading it. ParseText builds the tree and
 * the root node; Member, List and Item step down, handing on the shared tree and file name and
 * extending the field path. Typed reads go through Required or Find, and a failed check ends in
 * Fail or FailHere, which throw ContentError with file and path. Overloads with a fallback test
 * Has first and then use the strict read, so a fallback covers an absent field, not a wrong one.
 */
#include "content/content_node.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/content_error.h"
#include "platform/engine/json_text.h"

using nlohmann::json;

namespace {

// Returns -1 for a character that is not a hex digit, which the caller tests before combining two
// digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string RangeText(double min, double max) {
  auto spell = [](double v) {
    std::ostringstream out;
    out << v;
    return out.str();
  };
  return spell(min) + " to " + spell(max);
}

}  // namespace

// Leaves `out` untouched on failure. "#FF8000" gives the bytes 255, 128, 0 and the preset alpha
// 255.
bool ParseHexColour(std::string_view text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  int bytes[4] = {0, 0, 0, 255};
  // Takes two digits per turn, with i running 0, 2, 4 and, for the long form, 6; i / 2 is the
  // channel. The length check above keeps text[i + 2] inside the text.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int high = HexDigit(text[i + 1]);
    int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    bytes[i / 2] = high * 16 + low;
  }
  out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

// `value` points into the tree owned by `document`. Holding the shared pointer keeps it valid even
// after the node it was reached from is gone.
ContentNode::ContentNode(std::shared_ptr<const json> document, const json* value, std::shared_ptr<const std::string> file,
                         std::string path)
    : document_(std::move(document)), value_(value), file_(std::move(file)), path_(std::move(path)) {}

ContentNode ContentNode::ParseFile(const std::string& path, const std::string& fileName) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(fileName, "", "cannot be read (" + path + ")");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseText(text.str(), fileName);
}

ContentNode ContentNode::ParseText(std::string_view text, const std::string& fileName) {
  auto document = std::make_shared<json>();
  try {
    *document = JsonText::Parse(text, /*allowComments=*/true);
  } catch (const JsonNumberOutOfRange& error) {
    throw ContentError(fileName, error.field(), "number out of range");
  } catch (const json::parse_error& error) {
    throw ContentError(fileName, "", std::string("is not valid JSON (") + error.what() + ")");
  }
  // Taken before the move below: the order in which arguments are evaluated is not fixed, and a
  // moved-from pointer would give null.
  const json* root = document.get();
  return ContentNode(std::move(document), root, std::make_shared<const std::string>(fileName), "");
}

// Member "glow" of "blocks[2]" becomes "blocks[2].glow"; at the root there is no leading dot.
std::string ContentNode::PathOf(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void ContentNode::Fail(std::string_view key, const std::string& problem) const {
  throw ContentError(*file_, PathOf(key), problem);
}

void ContentNode::FailHere(const std::string& problem) const { throw ContentError(*file_, path_, problem); }

// Absence gives nullptr, but a node that is not an object throws, so Has throws on it as well. A
// member written as null counts as present and then fails the typed read instead of taking the
// fallback.
const json* ContentNode::Find(std::string_view key) const {
  if (!value_->is_object()) FailHere("must be an object");
  auto it = value_->find(key);
  return it == value_->end() ? nullptr : &*it;
}

const json& ContentNode::Required(std::string_view key) const {
  const json* found = Find(key);
  if (!found) Fail(key, "is missing");
  return *found;
}

void ContentNode::ExpectOnly(std::initializer_list<std::string_view> keys) const {
  ExpectOnly(std::vector<std::string_view>(keys));
}

// Stops at the first field that is not in `keys`. It does not ask for missing ones; that is left
// to the required reads.
void ContentNode::ExpectOnly(const std::vector<std::string_view>& keys) const {
  if (!value_->is_object()) FailHere("must be an object");
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    bool known = false;
    for (std::string_view k : keys) known = known || it.key() == k;
    if (!known) Fail(it.key(), "is not a known field");
  }
}

bool ContentNode::Has(std::string_view key) const { return Find(key) != nullptr; }

ContentNode ContentNode::Member(std::string_view key) const {
  return ContentNode(document_, &Required(key), file_, PathOf(key));
}

ContentNode ContentNode::List(std::string_view key, size_t minCount, size_t maxCount) const {
  // The list node carries its own path, so a wrong count is reported against the list rather than
  // its parent.
  ContentNode list = Member(key);
  if (!list.value_->is_array()) list.FailHere("must be a list");
  size_t count = list.value_->size();
  if (count < minCount) list.FailHere("needs at least " + std::to_string(minCount) + " entries, has " + std::to_string(count));
  if (count > maxCount) list.FailHere("allows at most " + std::to_string(maxCount) + " entries, has " + std::to_string(count));
  return list;
}

ContentNode ContentNode::Item(size_t index) const {
  // The index is checked first because operator[] on a const json array does no bounds check.
  if (!value_->is_array() || index >= value_->size()) FailHere("has no entry " + std::to_string(index));
  return ContentNode(document_, &(*value_)[index], file_, path_ + "[" + std::to_string(index) + "]");
}

size_t ContentNode::Count() const {
  if (!value_->is_array()) FailHere("must be a list");
  return value_->size();
}

std::string ContentNode::Text(std::string_view key) const {
  const json& v = Required(key);
  if (!v.is_string()) Fail(key, "must be a text");
  std::string text = v.get<std::string>();
  // An empty text is refused even in the overload with a fallback, since the field is present
  // there.
  if (text.empty()) Fail(key, "must not be empty");
  return text;
}

std::string ContentNode::Text(std::string_view key, std::string_view fallback) const {
  return Has(key) ? Text(key) : std::string(fallback);
}

float ContentNode::Number(std::string_view key, float min, float max) const {
  const json& v = Required(key);
  if (!v.is_number()) Fail(key, "must be a number from " + RangeText(min, max));
  double d = v.get<double>();
  // NaN would slip through both comparisons, as they are false for it, so isfinite has to be asked
  // too.
  if (!std::isfinite(d) || d < min || d > max) Fail(key, "must be a number from " + RangeText(min, max));
  return static_cast<float>(d);
}

float ContentNode::Number(std::string_view key, float min, float max, float fallback) const {
  return Has(key) ? Number(key, min, max) : fallback;
}

int64_t ContentNode::Whole(std::string_view key, int64_t min, int64_t max) const {
  const json& v = Required(key);
  std::string problem = "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  // A number held as floating point is refused, even a round one.
  if (!v.is_number_integer()) Fail(key, problem);
  // Unsigned values beyond INT64_MAX would turn negative in the conversion, 18446744073709551615
  // into -1, and could then pass a range that allows negatives. They are capped at INT64_MAX
  // before the range check.
  int64_t n = v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : v.get<int64_t>();
  if (n < min || n > max) Fail(key, problem);
  return n;
}

int64_t ContentNode::Whole(std::string_view key, int64_t min, int64_t max, int64_t fallback) const {
  return Has(key) ? Whole(key, min, max) : fallback;
}

bool ContentNode::Flag(std::string_view key) const {
  const json& v = Required(key);
  if (!v.is_boolean()) Fail(key, "must be true or false");
  return v.get<bool>();
}

bool ContentNode::Flag(std::string_view key, bool fallback) const { return Has(key) ? Flag(key) : fallback; }

// Goes through Member so that AsColour, which reports its own node, names the full path of the
// field.
Color ContentNode::Colour(std::string_view key) const { return Member(key).AsColour(); }

Color ContentNode::Colour(std::string_view key, Color fallback) const { return Has(key) ? Colour(key) : fallback; }

int64_t ContentNode::AsWhole(int64_t min, int64_t max) const {
  if (!value_->is_number_integer()) FailHere("must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  int64_t n = value_->is_number_unsigned() && value_->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
                  ? INT64_MAX
                  : value_->get<int64_t>();
  if (n < min || n > max) FailHere("must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  return n;
}

std::string ContentNode::AsText() const {
  if (!value_->is_string()) FailHere("must be a text");
  std::string text = value_->get<std::string>();
  if (text.empty()) FailHere("must not be empty");
  return text;
}

Color ContentNode::AsColour() const {
  Color c;
  if (!value_->is_string() || !ParseHexColour(value_->get<std::string>(), c))
    FailHere("must be a colour written #RRGGBB or #RRGGBBAA");
  return c;
}

Vector2 ContentNode::Pair(std::string_view key, float min, float max) const {
  const json& v = Required(key);
  std::string problem = "must be a list of two numbers from " + RangeText(min, max);
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Fail(key, problem);
  double x = v[0].get<double>();
  double y = v[1].get<double>();
  // Written as a positive test so that NaN, for which each comparison is false, is refused.
  if (!(x >= min && x <= max && y >= min && y <= max)) Fail(key, problem);
  return Vector2(static_cast<float>(x), static_cast<float>(y));
}

Vector2 ContentNode::Pair(std::string_view key, float min, float max, Vector2 fallback) const {
  return Has(key) ? Pair(key, min, max) : fallback;
}

// The match is exact, including case, and the index counts from 0: "booster" among "money",
// "booster", "ballColor" gives 1. Callers cast it to enums, so the order of `names` is part of the
// contract.
int ContentNode::Choice(std::string_view key, std::initializer_list<std::string_view> names) const {
  const json& v = Required(key);
  std::string list;
  for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  if (v.is_string()) {
    int index = 0;
    for (std::string_view n : names) {
      if (v.get<std::string>() == n) return index;
      ++index;
    }
  }
  // Reached for an unknown name as well as for a value that is not a text. Fail does not return,
  // so no result is needed after it.
  Fail(key, "must be one of " + list);
}

// The fallback is returned as given, without a check against the number of names.
int ContentNode::Choice(std::string_view key, std::initializer_list<std::string_view> names, int fallback) const {
  return Has(key) ? Choice(key, names) : fallback;
}

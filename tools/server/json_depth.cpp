/*
 * Checks nesting with a first pass that builds no values, then parses the same text again into a
 * tree. DepthCounter receives the events of the first pass; answering false from one stops that
 * pass, and its flags tell afterwards whether depth or syntax was the reason.
 */
#include "json_depth.h"

namespace {

using nlohmann::json;

// Counts the open objects and arrays; stops the parse at the first one too deep.
class DepthCounter {
 public:
  explicit DepthCounter(int maxDepth) : maxDepth_(maxDepth) {}

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool key(json::string_t&) { return true; }
  bool start_object(std::size_t) { return Open(); }
  bool start_array(std::size_t) { return Open(); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    malformed_ = true;
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  bool malformed() const { return malformed_; }

 private:
  bool Open() {
    // The level is counted before the test: with maxDepth 2, [[1]] passes, while [[[ stops at its
    // third bracket with depth_ at 3.
    if (++depth_ <= maxDepth_) return true;
    tooDeep_ = true;
    return false;
  }
  bool Close() {
    --depth_;
    return true;
  }

  int maxDepth_;
  int depth_ = 0;
  bool tooDeep_ = false;
  bool malformed_ = false;
};

}  // namespace

std::optional<json> ParseJsonWithDepthLimit(std::string_view text, std::string& error, int maxDepth) {
  DepthCounter counter(maxDepth);
  bool whole = json::sax_parse(text, &counter);
  // Asked before the syntax check, because stopping for depth also makes sax_parse return false
  // and would otherwise be reported as "not JSON".
  if (counter.tooDeep()) {
    error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return std::nullopt;
  }
  if (!whole || counter.malformed()) {
    error = "not JSON";
    return std::nullopt;
  }
  json value = json::parse(text, nullptr, false);
  if (value.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  return value;
}

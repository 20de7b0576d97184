/*
 * Parses the stored text anew at each typed reading; a text that does not fit the type as a whole
 * gives zero or false instead of an exception.
 */
#include "platform/services/remote_config_value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace {

std::string_view Trimmed(std::string_view text) {
  // The cast is needed because isspace is undefined for negative char values.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

int64_t RemoteConfigValue::LongValue() const {
  std::string_view text = Trimmed(text_);
  // from_chars rejects a leading plus, so it is dropped first: " +42 " reads as 42.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses partial numbers such as "12abc"; a number too large for 64 bits sets the
  // error and gives 0 too.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

double RemoteConfigValue::DoubleValue() const {
  std::string_view text = Trimmed(text_);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  // Exponents are accepted here, so "1e3" reads as 1000.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

bool RemoteConfigValue::BooleanValue() const {
  std::string lower(Trimmed(text_));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "1" || lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on";
}

#pragma once
// NumberText: a number given as text on a command line, read whole (no
// sign, space or unit left over) and within its bounds. The server's and
// the load benchmark's options read every number this way and word their
// own errors.

#include <charconv>
#include <optional>
#include <string>

template <typename Number>
std::optional<Number> NumberText(const std::string& text, Number low, Number high) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Written "not below, not above" so that a NaN is refused too.
  if (error != std::errc() || end != text.data() + text.size() || !(value >= low) || !(value <= high))
    return std::nullopt;
  return value;
}

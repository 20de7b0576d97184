#pragma once
// RemoteConfigValue: one value of the remote configuration as the service
// hands it out. The service keeps every value as text; the typed readings
// are the service's own (what a reading of a text that does not spell the
// type gives is fixed here: 0, 0.0 and false).

#include <cstdint>
#include <string>

class RemoteConfigValue {
 public:
  /// Where a value came from.
  enum class Source { Static, Default, Remote };

  RemoteConfigValue() = default;
  RemoteConfigValue(std::string text, Source source) : text_(std::move(text)), source_(source) {}

  const std::string& StringValue() const { return text_; }
  /// The text as a whole decimal integer (surrounding white space allowed), else 0.
  int64_t LongValue() const;
  /// The text as a number in the C locale (surrounding white space allowed), else 0.
  double DoubleValue() const;
  /// True for "1", "true", "t", "yes", "y", "on" in any letter case; false otherwise.
  bool BooleanValue() const;
  Source source() const { return source_; }

 private:
  std::string text_;
  Source source_ = Source::Static;
};

#pragma once
// AnalyticsParameter: one named parameter of an analytics event, holding a
// text or a 64-bit integer.

#include <cstdint>
#include <string>
#include <variant>

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, int64_t> value;

  AnalyticsParameter(std::string parameterName, std::string text)
      : name(std::move(parameterName)), value(std::move(text)) {}
  AnalyticsParameter(std::string parameterName, const char* text)
      : name(std::move(parameterName)), value(std::string(text)) {}
  AnalyticsParameter(std::string parameterName, int64_t number)
      : name(std::move(parameterName)), value(number) {}
  bool operator==(const AnalyticsParameter&) const = default;
};

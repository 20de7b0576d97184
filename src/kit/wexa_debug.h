#pragma once
// WexaDebug: the kit's debug log. Every line carries the prefix
// "### [DEBUG]: " and the switch is always on.

#include <string_view>

namespace WexaKit {

class WexaDebug {
 public:
  WexaDebug() = delete;

  static constexpr bool isLog = true;
  static constexpr std::string_view PREFIX = "### [DEBUG]: ";

  /// Writes PREFIX + msg as one information line.
  static void Log(std::string_view msg);
  static void LogWarning(std::string_view msg);
  static void LogError(std::string_view msg);
};

}  // namespace WexaKit

/*
 * The three public calls differ only in level; all go through one helper that puts the prefix
 * before the message and hands the line to the engine log.
 */
#include "kit/wexa_debug.h"

#include <string>

#include "platform/engine/log.h"

namespace WexaKit {

namespace {
void Write(LogLevel level, std::string_view msg) {
  if (!WexaDebug::isLog) return;
  std::string line(WexaDebug::PREFIX);
  line.append(msg);
  ::Log::Write(level, line);
}
}  // namespace

void WexaDebug::Log(std::string_view msg) { Write(LogLevel::Info, msg); }
void WexaDebug::LogWarning(std::string_view msg) { Write(LogLevel::Warning, msg); }
void WexaDebug::LogError(std::string_view msg) { Write(LogLevel::Error, msg); }

}  // namespace WexaKit

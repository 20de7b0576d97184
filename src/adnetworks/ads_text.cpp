/*
 * Turns flags and numbers into log text, using std::to_chars so that the result doesn't depend on
 * the locale.
 */
#include "adnetworks/ads_text.h"

#include <charconv>

namespace AdNetworks {

std::string BoolText(bool value) { return value ? "True" : "False"; }

std::string FloatText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so result.ptr marks the end.
  return std::string(buffer, result.ptr);
}

std::string DoubleText(double value) {
  char buffer[40];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace AdNetworks

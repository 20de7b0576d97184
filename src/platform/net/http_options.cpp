/*
 * Builds HttpOptions from the settings, starting from the struct's defaults and overriding them
 * only with values in range. Time-outs are read in seconds and stored in milliseconds, so 2.5
 * becomes 2500.
 */
#include "platform/net/http_options.h"

#include <cmath>

#include "platform/engine/settings.h"

namespace {

long Milliseconds(const Settings& settings, const char* key, long fallbackMs) {
  float seconds = settings.GetFloat(key, static_cast<float>(fallbackMs) / 1000.0f);
  // Written as a negation so that NaN also falls back.
  if (!(seconds > 0.0f)) return fallbackMs;  // zero or negative would mean "no limit"
  return static_cast<long>(std::lround(seconds * 1000.0f));
}

}  // namespace

HttpOptions HttpOptions::FromSettings(const Settings& settings) {
  HttpOptions options;
  options.connectTimeoutMs = Milliseconds(settings, "httpConnectTimeoutSeconds", options.connectTimeoutMs);
  options.totalTimeoutMs = Milliseconds(settings, "httpTimeoutSeconds", options.totalTimeoutMs);
  int redirects = settings.GetInt("httpMaxRedirects", static_cast<int32_t>(options.maxRedirects));
  // Zero is accepted here and turns redirects off, while a size limit of 0 is ignored.
  if (redirects >= 0) options.maxRedirects = redirects;
  int maxBytes = settings.GetInt("httpMaxResponseBytes", static_cast<int32_t>(options.maxResponseBytes));
  if (maxBytes > 0) options.maxResponseBytes = maxBytes;
  return options;
}

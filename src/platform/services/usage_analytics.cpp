/*
 * Counts custom events while the enabled switch is on and passes them to the log, if there is one.
 */
#include "platform/services/usage_analytics.h"

#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/services/analytics_event_log.h"

bool UsageAnalytics::CustomEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (!enabled) return false;
  // Counted before the log check, so an event without a log still reports true.
  ++eventsSent_;
  if (!log_) return true;
  // Copied because the device fields are appended to it.
  std::vector<AnalyticsParameter> fields = parameters;
  if (deviceStatsEnabled) {
    fields.emplace_back("device_platform", "desktop-linux");
    fields.emplace_back("device_screen",
                        std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
  }
  log_->Append("engine", name, fields);
  return true;
}

UsageAnalytics* UsageAnalytics::Current() {
  return World::HasCurrent() ? World::Current().GetSystem<UsageAnalytics>() : nullptr;
}

#pragma once
// UsageAnalytics: the engine's own usage analytics — custom events by name,
// switched on and off as a whole (`enabled`) and for device statistics
// (`deviceStatsEnabled`). Both switches start off; the consent component
// sets them. Events go to the analytics event log marked as "engine"
// events, only while `enabled`; with device statistics on they carry the
// platform and screen size too. Found with UsageAnalytics::Current(); a
// world without one drops the events. Main thread.

#include <string>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/services/analytics_parameter.h"

class AnalyticsEventLog;

class UsageAnalytics : public FrameSystem {
 public:
  /// `log` (may be null: events are counted, not kept) must outlive this.
  explicit UsageAnalytics(AnalyticsEventLog* log = nullptr) : log_(log) {}

  bool enabled = false;
  bool deviceStatsEnabled = false;

  /// Records the event while enabled; false when it was dropped.
  bool CustomEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {});
  /// Events recorded so far.
  int eventsSent() const { return eventsSent_; }

  /// The current world's usage analytics, or null.
  static UsageAnalytics* Current();

 private:
  AnalyticsEventLog* log_;
  int eventsSent_ = 0;
};

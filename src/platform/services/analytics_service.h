#pragma once
// AnalyticsService: the analytics event service — events by name with
// their parameters in order. Backends: DesktopAnalyticsService (JSON lines
// in the data directory, batches to the statistics server) and
// ScriptedAnalyticsService (tests read what was logged). Found with
// World::Current().GetSystem<AnalyticsService>(); none drops events.
// Main thread.

#include <string>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/services/analytics_parameter.h"

class AnalyticsService : public FrameSystem {
 public:
  /// The standard parameter naming the item an event is about.
  static constexpr const char* ParameterItemId = "item_id";
  /// The standard parameter holding the item's name.
  static constexpr const char* ParameterItemName = "item_name";

  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

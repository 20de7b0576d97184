#pragma once
// DesktopAnalyticsService: the analytics event service on the desktop; every
// event goes to the analytics event log as a "game" event.

#include <memory>

#include "platform/services/analytics_event_log.h"
#include "platform/services/analytics_service.h"

class DesktopAnalyticsService : public AnalyticsService {
 public:
  /// `log` must outlive the service (the world owns both; add the log first).
  explicit DesktopAnalyticsService(AnalyticsEventLog& log) : log_(log) {}
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
    log_.Append("game", name, parameters);
  }

 private:
  AnalyticsEventLog& log_;
};

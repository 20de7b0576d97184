/*
 * Appends each logged event, with copies of its name and parameters, to a public list that tests
 * read directly in logging order.
 */
#pragma once
// ScriptedAnalyticsService: the analytics of tests; keeps every event.

#include <string>
#include <vector>

#include "platform/services/analytics_service.h"

class ScriptedAnalyticsService : public AnalyticsService {
 public:
  struct Event {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
  };
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
    events.push_back({name, parameters});
  }
  std::vector<Event> events;
};

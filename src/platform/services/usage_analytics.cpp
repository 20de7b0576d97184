#include "platform/services/usage_analytics.h"

namespace {
UsageAnalytics* installed = nullptr;
}  // namespace

UsageAnalytics* UsageAnalytics::Current() { return installed; }

void UsageAnalytics::SetCurrent(UsageAnalytics* backend) { installed = backend; }

void UsageAnalytics::Send(const std::string& name) {
  if (installed) installed->CustomEvent(name);
}

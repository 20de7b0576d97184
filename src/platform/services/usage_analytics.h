#pragma once
// UsageAnalytics: the engine's own usage analytics, which takes custom
// events by name without parameters ("video_request_money").
//
// The game asks UsageAnalytics::Current(). The executable installs the
// backend of its platform; tests install a recording one. With none
// installed an event is dropped: analytics never changes what the game does.
// Main thread only.

#include <string>

class UsageAnalytics {
 public:
  virtual ~UsageAnalytics() = default;
  /// Records the custom event `name`.
  virtual void CustomEvent(const std::string& name) = 0;

  /// The installed backend, or null when there is none.
  static UsageAnalytics* Current();
  /// Installs `backend` (kept alive by the caller until replaced); null removes it.
  static void SetCurrent(UsageAnalytics* backend);
  /// Sends `name` to the installed backend, if any.
  static void Send(const std::string& name);
};

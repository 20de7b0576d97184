#pragma once
// SettingsOverride: one setting changed for a test's whole life. Made as a
// member of a fixture, it is in force before the fixture's SetUp builds the
// scene and the game's own settings are back after its TearDown.

#include <string>
#include <utility>

#include "platform/engine/settings.h"

class SettingsOverride {
 public:
  SettingsOverride(const std::string& key, Settings::Value value) : saved_(Settings::Current()) {
    Settings changed = saved_;
    changed.Set(key, std::move(value));
    Settings::SetCurrent(std::move(changed));
  }
  /// A text stays a text (a bare literal would otherwise become a bool).
  SettingsOverride(const std::string& key, const char* value) : SettingsOverride(key, Settings::Value(std::string(value))) {}
  ~SettingsOverride() { Settings::SetCurrent(std::move(saved_)); }
  SettingsOverride(const SettingsOverride&) = delete;
  SettingsOverride& operator=(const SettingsOverride&) = delete;

 private:
  Settings saved_;
};

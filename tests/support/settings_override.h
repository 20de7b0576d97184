#pragma once
// SettingsOverride: settings changed for a test's whole life. Made as a
// member of a fixture, it is in force before the fixture's SetUp builds the
// scene, and the settings that were current when it was made are back after
// its TearDown, whatever the test did in between and however it ended.

#include <string>
#include <utility>

#include "platform/engine/settings.h"

class SettingsOverride {
 public:
  /// Nothing changed yet; Set and Replace change the settings while it lives.
  SettingsOverride() : saved_(Settings::Current()) {}
  SettingsOverride(const std::string& key, Settings::Value value) : SettingsOverride() { Set(key, std::move(value)); }
  /// A text stays a text (a bare literal would otherwise become a bool).
  SettingsOverride(const std::string& key, const char* value) : SettingsOverride(key, Settings::Value(std::string(value))) {}
  ~SettingsOverride() { Settings::SetCurrent(std::move(saved_)); }
  SettingsOverride(const SettingsOverride&) = delete;
  SettingsOverride& operator=(const SettingsOverride&) = delete;

  /// One setting changed, the others as they are now.
  void Set(const std::string& key, Settings::Value value) {
    Settings changed = Settings::Current();
    changed.Set(key, std::move(value));
    Settings::SetCurrent(std::move(changed));
  }
  void Set(const std::string& key, const char* value) { Set(key, Settings::Value(std::string(value))); }
  /// These settings and no others.
  void Replace(Settings settings) { Settings::SetCurrent(std::move(settings)); }

 private:
  Settings saved_;
};

#pragma once
// ScriptedInstalledApplications: the installed-applications backend of
// tests; the test says what is installed and reads what was asked.

#include <set>
#include <string>
#include <vector>

#include "platform/services/installed_applications.h"

class ScriptedInstalledApplications : public InstalledApplications {
 public:
  bool IsInstalled(const std::string& packageName) override {
    asked_.push_back(packageName);
    return installed_.count(packageName) > 0;
  }
  void Install(const std::string& packageName) { installed_.insert(packageName); }
  void Uninstall(const std::string& packageName) { installed_.erase(packageName); }
  /// Every name asked about, in order.
  const std::vector<std::string>& asked() const { return asked_; }

 private:
  std::set<std::string> installed_;
  std::vector<std::string> asked_;
};

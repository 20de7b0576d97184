#pragma once
// DesktopPluginBridge: the desktop stands in for the phone's Java bridge.
// Plugins written for the desktop register their static methods under the
// class and method names the game calls; the desktop always has an activity
// (the game's window, or the headless run).

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/native_plugin_bridge.h"

class DesktopPluginBridge : public NativePluginBridge {
 public:
  using StaticMethod = std::function<void(const std::vector<std::string>& textArguments)>;

  /// Makes `className.method` callable.
  void Define(const std::string& className, const std::string& method, StaticMethod body);

  bool HasCurrentActivity() const override { return true; }
  bool HasClass(const std::string& className) const override;
  void CallStatic(const std::string& className, const std::string& method,
                  const std::vector<std::string>& textArguments) override;

 private:
  std::map<std::pair<std::string, std::string>, StaticMethod> methods_;
};

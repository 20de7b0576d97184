/*
 * Keeps plugin functions in a map keyed by class and method name, so a call by name runs what
 * Define registered.
 */
#include "platform/services/desktop/desktop_plugin_bridge.h"

#include "platform/engine/log.h"

void DesktopPluginBridge::Define(const std::string& className, const std::string& method, StaticMethod body) {
  // Defining the same pair again replaces the earlier body.
  methods_[{className, method}] = std::move(body);
}

bool DesktopPluginBridge::HasClass(const std::string& className) const {
  for (const auto& entry : methods_)
    if (entry.first.first == className) return true;
  return false;
}

void DesktopPluginBridge::CallStatic(const std::string& className, const std::string& method,
                                     const std::vector<std::string>& textArguments) {
  auto found = methods_.find({className, method});
  // An unknown name is logged and dropped, and the caller carries on.
  if (found == methods_.end()) {
    Log::Warning("No desktop plugin answers " + className + "." + method);
    return;
  }
  found->second(textArguments);
}

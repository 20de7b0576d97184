#pragma once
// ScriptedPluginBridge: the plugin bridge of tests; records every static
// call (the test answers with SendMessage as the plugin would).

#include <string>
#include <vector>

#include "platform/services/native_plugin_bridge.h"

class ScriptedPluginBridge : public NativePluginBridge {
 public:
  struct Call {
    std::string className;
    std::string method;
    std::vector<std::string> arguments;
  };

  bool hasActivity = true;

  bool HasCurrentActivity() const override { return hasActivity; }
  bool HasClass(const std::string&) const override { return true; }
  void CallStatic(const std::string& className, const std::string& method,
                  const std::vector<std::string>& textArguments) override {
    calls.push_back({className, method, textArguments});
  }

  std::vector<Call> calls;
};

#pragma once
// NativePluginBridge: how the game reaches native plugins — on a phone the
// Java bridge (the current activity, static calls on a class found by
// name). Plugins answer later through the engine's message by name
// (SendMessage), on the main thread.
//
// Backends: DesktopPluginBridge (plugins of our own registered by class
// name) and ScriptedPluginBridge (tests record the calls). Found with
// World::Current().GetSystem<NativePluginBridge>(); none means no activity.
// Main thread.

#include <string>
#include <vector>

#include "platform/engine/frame_system.h"

class NativePluginBridge : public FrameSystem {
 public:
  /// The application's current activity is there to pass to plugins.
  virtual bool HasCurrentActivity() const = 0;
  /// A plugin class of that name can be called.
  virtual bool HasClass(const std::string& className) const = 0;
  /// Calls the static `method` of `className` with the current activity
  /// followed by `textArguments`. A call to an unknown class or method is
  /// logged and does nothing.
  virtual void CallStatic(const std::string& className, const std::string& method,
                          const std::vector<std::string>& textArguments) = 0;
};

#pragma once
// SceneManager: scenes by name on the current World (see World for details).

#include <functional>
#include <string>

#include "platform/engine/event.h"

class SceneManager {
 public:
  /// Registers how a scene is built.
  static void RegisterScene(const std::string& name, std::function<void()> builder);
  /// Loads a scene at the end of this frame (at once between frames); the
  /// last load asked for wins (see World::LoadScene).
  static void LoadScene(const std::string& name);
  static const std::string& activeSceneName();
  /// Raised after a scene has been built, with its name.
  static Event<const std::string&>& sceneLoaded();
};

#pragma once
// Resources: templates and text assets registered by name at start-up and
// loaded by name later (the current World's).

#include <string>

class GameObject;

class Resources {
 public:
  /// Registers a template under a name; a later registration replaces it.
  static void Register(const std::string& name, GameObject* templateObject);
  /// The template of that name, or nullptr.
  static GameObject* Load(const std::string& name);
  static void RegisterText(const std::string& name, std::string text);
  /// The text asset of that name, or nullptr.
  static const std::string* LoadText(const std::string& name);
};

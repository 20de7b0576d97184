#pragma once
// Message by name: `SendMessage(objectName, method, text)` calls a method
// that a component type has registered under that name. Native plugins and
// in-window dialogs answer the game this way.
//
// Registration happens at start-up (main thread):
//   MessageRegistry::Register<GDPRConsent>("OnConsentAnswered", &GDPRConsent::OnConsentAnswered);

#include <functional>
#include <string>
#include <vector>

class Component;
class GameObject;

class MessageRegistry {
 public:
  using Handler = std::function<bool(Component*, const std::string&)>;

  /// Makes `method` callable by name on components of type T.
  template <class T>
  static void Register(const std::string& method, void (T::*function)(const std::string&)) {
    Add(method, [function](Component* c, const std::string& text) {
      T* target = dynamic_cast<T*>(c);
      if (!target) return false;
      (target->*function)(text);
      return true;
    });
  }
  /// As above for a method without an argument.
  template <class T>
  static void Register(const std::string& method, void (T::*function)()) {
    Add(method, [function](Component* c, const std::string&) {
      T* target = dynamic_cast<T*>(c);
      if (!target) return false;
      (target->*function)();
      return true;
    });
  }
  /// Delivers to every component of `object` that has `method`, disabled
  /// ones too, while the object is active; false if none received it.
  static bool Deliver(GameObject* object, const std::string& method, const std::string& text);
  /// Removes every registration (tests).
  static void Clear();

 private:
  static void Add(const std::string& method, Handler handler);
};

/// Finds the active object named `objectName` and delivers the message to
/// it; logs a warning and returns false when nothing receives it.
bool SendMessage(const std::string& objectName, const std::string& method, const std::string& text);

/*
 * Delivers text messages to components through handlers kept in one process-wide map from method
 * name to handler list. SendMessage looks the object up by name and Deliver offers the message to
 * each component in turn. Registration has to come before sending, since an unknown method name
 * simply counts as not delivered.
 */
#include "platform/engine/message_registry.h"

#include <map>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace {
std::map<std::string, std::vector<MessageRegistry::Handler>>& Handlers() {
  static std::map<std::string, std::vector<MessageRegistry::Handler>> handlers;
  return handlers;
}
}  // namespace

void MessageRegistry::Add(const std::string& method, Handler handler) {
  Handlers()[method].push_back(std::move(handler));
}

void MessageRegistry::Clear() { Handlers().clear(); }

bool MessageRegistry::Deliver(GameObject* object, const std::string& method, const std::string& text) {
  auto it = Handlers().find(method);
  if (!object || it == Handlers().end()) return false;
  bool delivered = false;
  EngineCallGuard guard(World::Current());
  // Snapshot: a receiver may add components to its object.
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->components()) targets.push_back(c.get());
  for (Ref<Component>& target : targets) {
    // Checked afresh for each target, because an earlier handler may have freed this component or
    // deactivated its object.
    Component* c = target.get();
    // A disabled component still receives; only an inactive object does not.
    if (!c || !c->gameObject()->activeInHierarchy()) continue;
    // A handler returns false when the component is not of its type; the first that accepts ends
    // the search, so a component receives a message at most once.
    for (const Handler& handler : it->second) {
      if (handler(c, text)) {
        delivered = true;
        break;
      }
    }
  }
  return delivered;
}

bool SendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
  GameObject* object = GameObject::Find(objectName);
  bool delivered = object && MessageRegistry::Deliver(object, method, text);
  if (!delivered) Log::Warning("SendMessage " + method + " to '" + objectName + "' has no receiver!");
  return delivered;
}

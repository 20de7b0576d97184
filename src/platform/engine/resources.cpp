/*
 * Forwards registration and lookup of templates and texts to whichever World is current at the
 * moment of the call; no state is kept here.
 */
#include "platform/engine/resources.h"

#include "platform/engine/world.h"

void Resources::Register(const std::string& name, GameObject* templateObject) {
  World::Current().RegisterResource(name, templateObject);
}
GameObject* Resources::Load(const std::string& name) { return World::Current().LoadResource(name); }
void Resources::RegisterText(const std::string& name, std::string text) {
  World::Current().RegisterText(name, std::move(text));
}
const std::string* Resources::LoadText(const std::string& name) { return World::Current().LoadText(name); }

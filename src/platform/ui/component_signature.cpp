/*
 * Takes the list's size and its last element's id, so the cost stays constant however many
 * components there are.
 */
#include "platform/ui/component_signature.h"

#include "platform/engine/game_object.h"

ComponentSignature ComponentSignature::Of(const GameObject* object) {
  if (!object) return {};
  const auto& components = object->components();
  if (components.empty()) return {};
  return {components.size(), components.back()->id()};
}

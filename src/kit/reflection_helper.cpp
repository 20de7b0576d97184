/*
 * Resolves a class name in the shared registry, then runs the scene searches stored in the type
 * found.
 */
#include "kit/reflection_helper.h"

#include "kit/reflection_registry.h"

namespace WexaKit {

const ReflectedType* ReflectionHelper::FindClass(const std::string& classname) {
  return ReflectionRegistry::Shared().FindByName(classname);
}

Component* ReflectionHelper::FindClassObject(const std::string& classname) {
  const ReflectedType* type = FindClass(classname);
  // Calling an empty std::function throws std::bad_function_call, so findObject is tested first.
  return type && type->findObject ? type->findObject() : nullptr;
}

std::optional<std::vector<Component*>> ReflectionHelper::FindClassObjects(const std::string& classname) {
  const ReflectedType* type = FindClass(classname);
  if (!type) return std::nullopt;
  return type->findObjects ? type->findObjects() : std::vector<Component*>{};
}

std::string ReflectionHelper::Label(const ReflectedType* t, const std::string& member) {
  // Accepts null so that a failed lookup can still be reported: member "count" becomes "?.count".
  return (t ? t->name : std::string("?")) + "." + member;
}

}  // namespace WexaKit

/*
 * Registration appends and lookup scans: Add files a new description under its group, and Find and
 * FindByName walk the groups front to back and stop at the first match.
 */
#include "kit/reflection_registry.h"

#include <utility>

namespace WexaKit {

ReflectionRegistry& ReflectionRegistry::Shared() {
  static ReflectionRegistry registry;
  return registry;
}

ReflectedType& ReflectionRegistry::Add(const std::string& group, std::type_index cppType, std::string name,
                                       std::string nameSpace) {
  Group* target = nullptr;
  for (Group& g : groups_)
    if (g.name == group) target = &g;
  // Growing the vector may move the Group objects, but each type sits behind its own unique_ptr,
  // so references handed out by earlier Add calls stay valid.
  if (!target) target = &groups_.emplace_back(Group{group, {}});
  auto type = std::make_unique<ReflectedType>(cppType);
  type->name = std::move(name);
  type->nameSpace = std::move(nameSpace);
  type->group = group;
  return *target->types.emplace_back(std::move(type));
}

const ReflectedType* ReflectionRegistry::Find(std::type_index cppType) const {
  for (const Group& g : groups_)
    for (const auto& type : g.types)
      if (type->cppType == cppType) return type.get();
  return nullptr;
}

const ReflectedType* ReflectionRegistry::FindByName(const std::string& name) const {
  for (const Group& g : groups_)
    for (const auto& type : g.types)
      if (type->name == name) return type.get();
  return nullptr;
}

}  // namespace WexaKit

/*
 * Finds members by name with linear scans, so the first registered of two equal names wins.
 * Instance members and static methods are sought up the base links, so a derived member hides its
 * base's; static fields and properties are sought in the type alone. Results point into the member
 * vectors and dangle if those grow.
 */
#include "kit/reflected_type.h"

namespace WexaKit {

namespace {

template <class M>
const M* FindIn(const std::vector<M>& members, const std::string& name) {
  for (const M& m : members)
    if (m.name == name) return &m;
  return nullptr;
}

// Walks this type and its bases, moving the object pointer along.
const ReflectedType::Member* FindInstance(const ReflectedType* type, const std::string& name, void** object,
                                          std::vector<ReflectedType::Member> ReflectedType::*list) {
  // Works on a copy, so a miss leaves the caller's pointer unchanged.
  void* at = object ? *object : nullptr;
  for (; type; type = type->base) {
    if (const ReflectedType::Member* found = FindIn(type->*list, name)) {
      if (object) *object = at;
      return found;
    }
    // A base subobject may sit at another address: if it lies 8 bytes into an object at 0x100, the
    // base's accessors need 0x108.
    if (type->base && at) at = type->toBase(at);
  }
  return nullptr;
}

}  // namespace

std::string ReflectedType::FullName() const { return nameSpace.empty() ? name : nameSpace + "." + name; }

const ReflectedType::Member* ReflectedType::FindField(const std::string& name, void** object) const {
  return FindInstance(this, name, object, &ReflectedType::fields);
}

const ReflectedType::Member* ReflectedType::FindProperty(const std::string& name, void** object) const {
  return FindInstance(this, name, object, &ReflectedType::properties);
}

const ReflectedType::StaticMember* ReflectedType::FindStaticField(const std::string& name) const {
  return FindIn(staticFields, name);
}

const ReflectedType::StaticMember* ReflectedType::FindStaticProperty(const std::string& name) const {
  return FindIn(staticProperties, name);
}

const ReflectedType::Method* ReflectedType::FindStaticMethod(const std::string& name) const {
  for (const ReflectedType* type = this; type; type = type->base)
    if (const Method* found = FindIn(type->staticMethods, name)) return found;
  return nullptr;
}

}  // namespace WexaKit

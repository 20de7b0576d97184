#pragma once
// ReflectedType: what the reflection registry knows of one type — its simple
// name, namespace and registration group, how to find its scene components,
// and its public members as functions over std::any.
//
// Built by ReflectedTypeBuilder at start-up, owned by the ReflectionRegistry,
// read-only afterwards. Instance accessors take a pointer to an object of
// exactly this type (as void*); members of a registered base type are reached
// through the base link, which adjusts the pointer.

#include <any>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

class Component;

namespace WexaKit {

class ReflectedType {
 public:
  /// A public instance field or property; `set` is empty for a read-only property.
  struct Member {
    std::string name;
    std::function<std::any(const void* object)> get;
    std::function<void(void* object, const std::any& value)> set;
  };
  /// A public static field or property; `set` is empty for a read-only property.
  struct StaticMember {
    std::string name;
    std::function<std::any()> get;
    std::function<void(const std::any& value)> set;
  };
  /// A static method, public or not. Arguments and result cross as std::any
  /// (see ReflectedValue); `Invoke` throws std::invalid_argument on a wrong
  /// argument count and InvalidCastError on a wrong argument type.
  struct Method {
    std::string name;
    bool isPublic = true;
    std::function<std::any(const std::vector<std::any>& args)> invoke;
    std::any Invoke(const std::vector<std::any>& args = {}) const { return invoke(args); }
  };

  /// Made by ReflectionRegistry::Add; filled by ReflectedTypeBuilder.
  explicit ReflectedType(std::type_index cppType) : cppType(cppType) {}

  /// Simple name, without namespace: what FindClass compares.
  std::string name;
  /// Dotted namespace ("WexaKit"), empty at global scope.
  std::string nameSpace;
  /// The registration group (the "assembly") it was registered in.
  std::string group;
  /// The C++ type, for finding the registration of an object.
  std::type_index cppType;

  /// The registered base type, or nullptr; `toBase` turns a pointer to this type into one to the base.
  const ReflectedType* base = nullptr;
  std::function<void*(void*)> toBase;

  /// First active scene component of this type; empty for types that are not components.
  std::function<Component*()> findObject;
  /// Every active scene component of this type; empty for types that are not components.
  std::function<std::vector<Component*>()> findObjects;

  /// The members declared by this type itself, in registration order.
  std::vector<Member> fields;
  /// Instance properties.
  std::vector<Member> properties;
  /// Static fields.
  std::vector<StaticMember> staticFields;
  /// Static properties.
  std::vector<StaticMember> staticProperties;
  /// Static methods, public or not.
  std::vector<Method> staticMethods;

  /// "nameSpace.name", or just the name at global scope.
  std::string FullName() const;
  /// The instance field `name` of this type or a base, or nullptr. On a hit
  /// `object` (a pointer to this type) is moved to the declaring type.
  const Member* FindField(const std::string& name, void** object) const;
  /// As FindField, for properties.
  const Member* FindProperty(const std::string& name, void** object) const;
  /// This type's own static field (static members are not inherited), or nullptr.
  const StaticMember* FindStaticField(const std::string& name) const;
  /// This type's own static property, or nullptr.
  const StaticMember* FindStaticProperty(const std::string& name) const;
  /// The static method `name` of this type or a base, public or not, or nullptr.
  const Method* FindStaticMethod(const std::string& name) const;
};

}  // namespace WexaKit

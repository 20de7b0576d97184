#pragma once
// ReflectionHelperExtension: fields and properties of an object read and
// written by name, through the registration of the object's run-time type
// (its static type when the run-time type is not registered) in
// ReflectionRegistry::Shared(). Main thread.
//
//   auto damage = ReflectionHelperExtension::GetFieldValue<int>(player, "ballDamage");
//   ReflectionHelperExtension::SetPropertyValue(quest, "title", std::string("Tap 10"));
//
// Getters return nullopt when the member holds none, the value when it is a
// T, and throw InvalidCastError when it holds another type. The instance
// getters and setters throw MissingMemberError when the type has no such
// public member (or a property has no setter); the static setters then do
// nothing. Values are matched by exact type: a string literal is passed on as
// std::string, nullptr as none.

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "kit/missing_member_error.h"
#include "kit/reflected_type.h"
#include "kit/reflected_value.h"
#include "kit/reflection_helper.h"
#include "kit/reflection_registry.h"

namespace WexaKit {

class ReflectionHelperExtension {
 public:
  ReflectionHelperExtension() = delete;

  /// The public field `name` of `o` as T.
  template <class T, class O>
  static std::optional<T> GetFieldValue(const O& o, const std::string& name) {
    const void* at = nullptr;
    const ReflectedType* type = TypeOf(o, &at);
    // The lookup walks bases with a mutable pointer; getters only read through it.
    void* object = const_cast<void*>(at);
    const ReflectedType::Member* field = type ? type->FindField(name, &object) : nullptr;
    if (!field) throw MissingMemberError("Field '" + ReflectionHelper::Label(type, name) + "' not found");
    return ReflectedValue::As<T>(field->get(object), ReflectionHelper::Label(type, name));
  }
  /// The public property `name` of `o` as T.
  template <class T, class O>
  static std::optional<T> GetPropertyValue(const O& o, const std::string& name) {
    const void* at = nullptr;
    const ReflectedType* type = TypeOf(o, &at);
    void* object = const_cast<void*>(at);
    const ReflectedType::Member* property = type ? type->FindProperty(name, &object) : nullptr;
    if (!property)
      throw MissingMemberError("Property '" + ReflectionHelper::Label(type, name) + "' not found");
    return ReflectedValue::As<T>(property->get(object), ReflectionHelper::Label(type, name));
  }
  /// ReflectionHelper::GetStaticFieldValue on the type of `o`.
  template <class T, class O>
  static std::optional<T> GetStaticFieldValue(const O& o, const std::string& name) {
    const void* at = nullptr;
    return ReflectionHelper::GetStaticFieldValue<T>(TypeOf(o, &at), name);
  }
  /// ReflectionHelper::GetStaticPropValue on the type of `o`.
  template <class T, class O>
  static std::optional<T> GetStaticPropertyValue(const O& o, const std::string& name) {
    const void* at = nullptr;
    return ReflectionHelper::GetStaticPropValue<T>(TypeOf(o, &at), name);
  }

  /// Stores `value` into the public field `name` of `o`.
  template <class T, class O>
  static void SetFieldValue(O& o, const std::string& name, T value) {
    const void* at = nullptr;
    const ReflectedType* type = TypeOf(o, &at);
    void* object = const_cast<void*>(at);  // `o` itself is not const
    const ReflectedType::Member* field = type ? type->FindField(name, &object) : nullptr;
    if (!field || !field->set)
      throw MissingMemberError("Field '" + ReflectionHelper::Label(type, name) + "' not found");
    field->set(object, Wrap(std::move(value)));
  }
  /// Stores `value` through the setter of the public property `name` of `o`.
  template <class T, class O>
  static void SetPropertyValue(O& o, const std::string& name, T value) {
    const void* at = nullptr;
    const ReflectedType* type = TypeOf(o, &at);
    void* object = const_cast<void*>(at);  // `o` itself is not const
    const ReflectedType::Member* property = type ? type->FindProperty(name, &object) : nullptr;
    if (!property)
      throw MissingMemberError("Property '" + ReflectionHelper::Label(type, name) + "' not found");
    if (!property->set)
      throw MissingMemberError("Property '" + ReflectionHelper::Label(type, name) + "' has no public setter");
    property->set(object, Wrap(std::move(value)));
  }
  /// Stores `value` into the public static field `name` of the type of `o`; nothing if there is none.
  template <class T, class O>
  static void SetStaticFieldValue(const O& o, const std::string& name, T value) {
    const void* at = nullptr;
    const ReflectedType* type = TypeOf(o, &at);
    const ReflectedType::StaticMember* field = type ? type->FindStaticField(name) : nullptr;
    if (field && field->set) field->set(Wrap(std::move(value)));
  }
  /// Stores `value` through the public static property `name` of the type of `o`; nothing if there is none.
  template <class T, class O>
  static void SetStaticPropertyValue(const O& o, const std::string& name, T value) {
    const void* at = nullptr;
    const ReflectedType* type = TypeOf(o, &at);
    const ReflectedType::StaticMember* property = type ? type->FindStaticProperty(name) : nullptr;
    if (property && property->set) property->set(Wrap(std::move(value)));
  }

  /// The static method `methodName` of `t` or a base, public or not; nullptr if absent or `t` is null.
  static const ReflectedType::Method* GetStaticMethod(const ReflectedType* t, const std::string& methodName) {
    return t ? t->FindStaticMethod(methodName) : nullptr;
  }

  /// The registration `o` is read through, and the pointer to hand its accessors.
  template <class O>
  static const ReflectedType* TypeOf(const O& o, const void** object) {
    const ReflectionRegistry& registry = ReflectionRegistry::Shared();
    if constexpr (std::is_polymorphic_v<O>) {
      if (const ReflectedType* type = registry.Find(typeid(o))) {
        *object = dynamic_cast<const void*>(&o);  // the most derived object, as the run-time type expects
        return type;
      }
    }
    *object = &o;
    return registry.Find(typeid(O));
  }

 private:
  template <class V>
  static std::any Wrap(V value) {
    if constexpr (std::is_same_v<V, std::nullptr_t>)
      return {};
    else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>)
      return value ? std::any(std::string(value)) : std::any();
    else
      return ReflectedValue::ToAny(value);
  }
};

}  // namespace WexaKit

#pragma once
// ReflectionHelper: types, scene components and static members looked up by
// name in ReflectionRegistry::Shared(), which the game fills at start-up (see
// reflection_registry.h). Nothing in the game depends on it; it serves tools
// and debugging. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "kit/missing_member_error.h"
#include "kit/reflected_type.h"
#include "kit/reflected_value.h"

class Component;

namespace WexaKit {

class ReflectionHelper {
 public:
  /// The first registered type, over the groups in registration order, whose
  /// simple name equals `classname` exactly (case-sensitive; "WexaKit.HelperMono"
  /// finds nothing); nullptr if none.
  static const ReflectedType* FindClass(const std::string& classname);
  /// The first active scene component of that type; nullptr if the type is
  /// unknown, is not a component, or has no active component.
  static Component* FindClassObject(const std::string& classname);
  /// Every active scene component of that type (empty if none, or if the
  /// type is not a component); nullopt if the type is unknown.
  static std::optional<std::vector<Component*>> FindClassObjects(const std::string& classname);

  /// The public static field `prop` of `t` as T: nullopt when it holds none.
  /// Throws InvalidCastError when it holds another type, MissingMemberError
  /// when `t` is null or has no such field.
  template <class T>
  static std::optional<T> GetStaticFieldValue(const ReflectedType* t, const std::string& prop) {
    const ReflectedType::StaticMember* field = t ? t->FindStaticField(prop) : nullptr;
    if (!field) throw MissingMemberError("Field '" + Label(t, prop) + "' not found");
    return ReflectedValue::As<T>(field->get(), Label(t, prop));
  }
  /// As GetStaticFieldValue, for a public static property with a getter.
  template <class T>
  static std::optional<T> GetStaticPropValue(const ReflectedType* t, const std::string& prop) {
    const ReflectedType::StaticMember* property = t ? t->FindStaticProperty(prop) : nullptr;
    if (!property || !property->get) throw MissingMemberError("Property '" + Label(t, prop) + "' not found");
    return ReflectedValue::As<T>(property->get(), Label(t, prop));
  }

  /// "Type.member" for messages; "?" for an unknown type.
  static std::string Label(const ReflectedType* t, const std::string& member);
};

}  // namespace WexaKit

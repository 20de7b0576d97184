#pragma once
// ReflectedTypeBuilder<C>: registers C with a ReflectionRegistry and lists
// the members that may be reached by name. Used at start-up, on the main thread.
//
//   ReflectedTypeBuilder<Quest>(registry, "Cannonfall", "Economy.Quest")
//       .Field("progress", &Quest::progress)                       // public field
//       .Property("title", &Quest::title, &Quest::SetTitle)         // getter, setter
//       .StaticField("count", &Quest::count)
//       .StaticProperty("current", [] { return Quest::current(); })  // read-only
//       .StaticMethod("Reset", &Quest::Reset);
//
// Getters are anything callable with `const C&` (a const member function,
// a lambda), setters anything callable with `(C&, value)`. A base type is
// registered before the types derived from it and linked with Base<B>(); its
// instance members and static methods are then found through C too, its
// static fields and properties are not. Non-public static methods are
// registered from inside the class, where their address may be taken, with
// `isPublic` false. Components (types derived from Component) can also be
// found in the scene through FindClassObject(s).

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "kit/reflected_type.h"
#include "kit/reflected_value.h"
#include "kit/reflection_registry.h"
#include "kit/simple_type_name.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace WexaKit {

template <class C>
class ReflectedTypeBuilder {
 public:
  /// Registers C in `group` of `registry`. `qualifiedName` ("WexaKit.HelperMono")
  /// gives the namespace and the simple name; empty takes both from the C++ name.
  ReflectedTypeBuilder(ReflectionRegistry& registry, const std::string& group,
                       const std::string& qualifiedName = "")
      : registry_(registry), type_(Add(registry, group, qualifiedName)) {
    if constexpr (std::is_base_of_v<Component, C>) {
      type_.findObject = [] { return static_cast<Component*>(FindObjectOfType<C>()); };
      type_.findObjects = [] {
        std::vector<Component*> found;
        for (C* c : FindObjectsOfType<C>()) found.push_back(c);
        return found;
      };
    }
  }

  /// A public instance field, given as a data member pointer (`&C::speed`).
  template <class M>
  requires std::is_member_object_pointer_v<M> ReflectedTypeBuilder& Field(std::string name, M field) {
    using F = std::remove_cvref_t<std::invoke_result_t<M, C&>>;
    std::string label = type_.name + "." + name;
    ReflectedType::Member member{std::move(name), nullptr, nullptr};
    member.get = [field](const void* o) {
      return ReflectedValue::ToAny(std::invoke(field, *static_cast<const C*>(o)));
    };
    if constexpr (!std::is_const_v<std::remove_reference_t<std::invoke_result_t<M, C&>>>)
      member.set = [field, label](void* o, const std::any& v) {
        std::invoke(field, *static_cast<C*>(o)) = ReflectedValue::FromAny<F>(v, label);
      };
    type_.fields.push_back(std::move(member));
    return *this;
  }

  /// A public read-only instance property.
  template <class G>
  ReflectedTypeBuilder& Property(std::string name, G getter) {
    type_.properties.push_back({std::move(name), MakeGetter(getter), nullptr});
    return *this;
  }
  /// A public instance property with a setter; the value type is the getter's result.
  template <class G, class S>
  ReflectedTypeBuilder& Property(std::string name, G getter, S setter) {
    using F = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
    std::string label = type_.name + "." + name;
    auto set = [setter, label](void* o, const std::any& v) {
      std::invoke(setter, *static_cast<C*>(o), ReflectedValue::FromAny<F>(v, label));
    };
    type_.properties.push_back({std::move(name), MakeGetter(getter), set});
    return *this;
  }

  /// A public static field (`&C::count`); a const one is read-only.
  template <class F>
  ReflectedTypeBuilder& StaticField(std::string name, F* field) {
    std::string label = type_.name + "." + name;
    ReflectedType::StaticMember member{std::move(name), [field] { return ReflectedValue::ToAny(*field); },
                                       nullptr};
    if constexpr (!std::is_const_v<F>)
      member.set = [field, label](const std::any& v) { *field = ReflectedValue::FromAny<F>(v, label); };
    type_.staticFields.push_back(std::move(member));
    return *this;
  }

  /// A public read-only static property: a callable without arguments.
  template <class G>
  ReflectedTypeBuilder& StaticProperty(std::string name, G getter) {
    type_.staticProperties.push_back(
        {std::move(name), [getter] { return ReflectedValue::ToAny(std::invoke(getter)); }, nullptr});
    return *this;
  }
  /// A public static property with a setter callable with the getter's result type.
  template <class G, class S>
  ReflectedTypeBuilder& StaticProperty(std::string name, G getter, S setter) {
    using F = std::remove_cvref_t<std::invoke_result_t<G>>;
    std::string label = type_.name + "." + name;
    type_.staticProperties.push_back(
        {std::move(name), [getter] { return ReflectedValue::ToAny(std::invoke(getter)); },
         [setter, label](const std::any& v) { std::invoke(setter, ReflectedValue::FromAny<F>(v, label)); }});
    return *this;
  }

  /// A static method (`&C::Reset`), public unless `isPublic` is false.
  template <class R, class... A>
  ReflectedTypeBuilder& StaticMethod(std::string name, R (*function)(A...), bool isPublic = true) {
    std::string label = type_.name + "." + name;
    auto invoke = [function, label](const std::vector<std::any>& args) -> std::any {
      if (args.size() != sizeof...(A))
        throw std::invalid_argument("'" + label + "' takes " + std::to_string(sizeof...(A)) +
                                    " arguments, not " + std::to_string(args.size()));
      return Call(function, args, label, std::index_sequence_for<A...>{});
    };
    type_.staticMethods.push_back({std::move(name), isPublic, invoke});
    return *this;
  }

  /// Links the registered base type B. Throws std::logic_error when B is not registered yet.
  template <class B>
  ReflectedTypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, C> && !std::is_same_v<B, C>, "Base<B> needs a base class of the type");
    type_.base = registry_.Find(typeid(B));
    if (!type_.base)
      throw std::logic_error("Register " + SimpleTypeName::Of(typeid(B)) + " before " + type_.name);
    type_.toBase = [](void* o) { return static_cast<void*>(static_cast<B*>(static_cast<C*>(o))); };
    return *this;
  }

  /// The description being filled.
  const ReflectedType& type() const { return type_; }

 private:
  static ReflectedType& Add(ReflectionRegistry& registry, const std::string& group,
                            const std::string& qualified) {
    if (qualified.empty())
      return registry.Add(group, typeid(C), SimpleTypeName::Of(typeid(C)),
                          SimpleTypeName::NamespaceOf(typeid(C)));
    size_t dot = qualified.rfind('.');
    if (dot == std::string::npos) return registry.Add(group, typeid(C), qualified, "");
    return registry.Add(group, typeid(C), qualified.substr(dot + 1), qualified.substr(0, dot));
  }

  template <class G>
  static auto MakeGetter(G getter) {
    return [getter](const void* o) {
      return ReflectedValue::ToAny(std::invoke(getter, *static_cast<const C*>(o)));
    };
  }

  template <class R, class... A, size_t... I>
  static std::any Call(R (*function)(A...), const std::vector<std::any>& args, const std::string& label,
                       std::index_sequence<I...>) {
    (void)args;  // unused by methods without arguments
    (void)label;
    if constexpr (std::is_void_v<R>) {
      function(ReflectedValue::FromAny<std::remove_cvref_t<A>>(args[I], label)...);
      return {};
    } else {
      return ReflectedValue::ToAny(
          function(ReflectedValue::FromAny<std::remove_cvref_t<A>>(args[I], label)...));
    }
  }

  ReflectionRegistry& registry_;
  ReflectedType& type_;
};

}  // namespace WexaKit

#pragma once
// ReflectedValue: how member values cross the reflection registry as std::any.
//
// A member that holds none (a null pointer, a none Ref, an empty optional)
// crosses as an empty std::any; an optional that holds a value crosses as that
// value. Reading demands the exact stored type: an int is not read as a long,
// nor a const char* as a std::string.

#include <any>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "kit/invalid_cast_error.h"
#include "kit/simple_type_name.h"
#include "platform/engine/ref.h"

namespace WexaKit {

class ReflectedValue {
 public:
  /// True for std::optional<U>.
  template <class F>
  struct IsOptional : std::false_type {};
  template <class U>
  struct IsOptional<std::optional<U>> : std::true_type {};

  /// Types whose default value means none.
  template <class F>
  static constexpr bool kNullable =
      std::is_pointer_v<F> || IsOptional<F>::value || std::is_base_of_v<RefBase, F>;

  /// The value as it crosses the registry. Any thread.
  template <class F>
  static std::any ToAny(const F& value) {
    if constexpr (std::is_pointer_v<F>) {
      return value ? std::any(value) : std::any();
    } else if constexpr (IsOptional<F>::value) {
      return value ? std::any(*value) : std::any();
    } else if constexpr (std::is_base_of_v<RefBase, F>) {
      return value.targetObject() ? std::any(value) : std::any();
    } else {
      return std::any(value);
    }
  }

  /// The value to store into a member of type F; none stores F's default when
  /// F can hold none. Throws InvalidCastError otherwise. `member` names it for the message.
  template <class F>
  static F FromAny(const std::any& value, const std::string& member) {
    if (!value.has_value()) {
      if constexpr (kNullable<F>)
        return F{};
      else
        throw Mismatch(member, "none", typeid(F));
    }
    if (const F* exact = std::any_cast<F>(&value)) return *exact;
    if constexpr (IsOptional<F>::value) {
      using U = typename F::value_type;
      if (const U* inner = std::any_cast<U>(&value)) return F(*inner);
    }
    throw Mismatch(member, SimpleTypeName::Qualified(value.type()), typeid(F));
  }

  /// A read value as T: nullopt for none, the value when it is a T. Throws InvalidCastError otherwise.
  template <class T>
  static std::optional<T> As(const std::any& value, const std::string& member) {
    if (!value.has_value()) return std::nullopt;
    if (const T* exact = std::any_cast<T>(&value)) return *exact;
    throw Mismatch(member, SimpleTypeName::Qualified(value.type()), typeid(T));
  }

 private:
  static InvalidCastError Mismatch(const std::string& member, const std::string& held,
                                   const std::type_info& wanted) {
    return InvalidCastError("'" + member + "' holds " + held + ", not " + SimpleTypeName::Qualified(wanted));
  }
};

}  // namespace WexaKit

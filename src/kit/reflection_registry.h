#pragma once
// ReflectionRegistry: the types that can be found by name, in registration
// groups (the "assemblies"), filled once at start-up and read-only afterwards.
//
// Groups are searched in the order they were first named, and the types of a
// group in the order they were registered. Register a type with
// ReflectedTypeBuilder (reflected_type_builder.h), e.g. from the game's
// start-up code:
//
//   WexaKit::ReflectedTypeBuilder<Player>(WexaKit::ReflectionRegistry::Shared(), "Cannonfall")
//       .Field("ballDamage", &Player::ballDamage)
//       .StaticMethod("Reset", &Player::Reset);
//
// Main thread; registering while another thread looks types up is not safe.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "kit/reflected_type.h"

namespace WexaKit {

class ReflectionRegistry {
 public:
  /// One registration group and its types in registration order.
  struct Group {
    std::string name;
    std::vector<std::unique_ptr<ReflectedType>> types;
  };

  /// An empty registry; the game uses Shared(), tests may make their own.
  ReflectionRegistry() = default;
  ReflectionRegistry(const ReflectionRegistry&) = delete;
  ReflectionRegistry& operator=(const ReflectionRegistry&) = delete;

  /// The process-wide registry that ReflectionHelper searches.
  static ReflectionRegistry& Shared();

  /// Adds an empty description of `cppType` to `group` (made on first use)
  /// and returns it for filling. `name` and `nameSpace` are as FindClass sees them.
  ReflectedType& Add(const std::string& group, std::type_index cppType, std::string name,
                     std::string nameSpace);
  /// The first registration of a C++ type, or nullptr.
  const ReflectedType* Find(std::type_index cppType) const;
  /// The first type, over the groups in order, whose simple name is exactly `name`; or nullptr.
  const ReflectedType* FindByName(const std::string& name) const;
  /// The groups in the order they were first named.
  const std::vector<Group>& groups() const { return groups_; }
  /// Forgets every registration (tests). Pointers to the types dangle afterwards.
  void Clear() { groups_.clear(); }

 private:
  std::vector<Group> groups_;
};

}  // namespace WexaKit

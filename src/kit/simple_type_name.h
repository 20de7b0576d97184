#pragma once
// The simple name of a C++ type: its demangled name without namespaces or
// enclosing classes ("WexaKit::HelperMono" -> "HelperMono"). Singletons name
// the scene object they create after it; the reflection registry uses it as
// the default name of a registered type.

#include <string>
#include <typeinfo>

namespace WexaKit {

class SimpleTypeName {
 public:
  /// The demangled name with every qualifier, e.g. "WexaKit::HelperMono". Any thread.
  static std::string Qualified(const std::type_info& type);
  /// The name without namespaces, e.g. "HelperMono"; template arguments are kept. Any thread.
  static std::string Of(const std::type_info& type);
  /// The namespaces (and enclosing classes) joined by '.', e.g. "WexaKit"; empty at global scope.
  static std::string NamespaceOf(const std::type_info& type);
};

}  // namespace WexaKit

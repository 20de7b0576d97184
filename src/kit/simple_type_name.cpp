#include "kit/simple_type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace WexaKit {

namespace {

// Position of the last "::" outside template arguments and parentheses, so
// that "a::B<c::D>" splits after "a" and "(anonymous namespace)::E" after
// the parenthesis; npos when the name is unqualified.
size_t LastQualifier(const std::string& name) {
  size_t last = std::string::npos;
  int depth = 0;
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    char c = name[i];
    if (c == '<' || c == '(')
      ++depth;
    else if (c == '>' || c == ')')
      --depth;
    else if (depth == 0 && c == ':' && name[i + 1] == ':')
      last = i++;
  }
  return last;
}

}  // namespace

std::string SimpleTypeName::Qualified(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string SimpleTypeName::Of(const std::type_info& type) {
  std::string name = Qualified(type);
  size_t cut = LastQualifier(name);
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

std::string SimpleTypeName::NamespaceOf(const std::type_info& type) {
  std::string name = Qualified(type);
  size_t cut = LastQualifier(name);
  if (cut == std::string::npos) return {};
  std::string scope = name.substr(0, cut);
  // C#-style dotted form: "a::b" -> "a.b".
  std::string dotted;
  for (size_t i = 0; i < scope.size(); ++i) {
    if (scope[i] == ':' && i + 1 < scope.size() && scope[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += scope[i];
    }
  }
  return dotted;
}

}  // namespace WexaKit

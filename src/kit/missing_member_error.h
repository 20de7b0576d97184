#pragma once
// MissingMemberError: a reflected field or property that the type does not have.

#include <stdexcept>
#include <string>

namespace WexaKit {

/// Thrown by the reflection getters and the instance setters; what() names the type and member.
class MissingMemberError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace WexaKit

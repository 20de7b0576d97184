#pragma once
// InvalidCastError: a reflected value read or written as a type it is not.

#include <stdexcept>
#include <string>

namespace WexaKit {

/// Thrown by the reflection getters and setters; what() names the member and both types.
class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace WexaKit

#pragma once
// AdminAccess: who may use the operator's endpoints (the reports, the
// dashboard's data, erasing a player), which show or change advertising ids.
//
// With a token file every caller must send "Authorization: Bearer <token>"
// (401 otherwise); the token is compared in constant time and never logged.
// Without one only callers on this machine's loopback are let in (403
// otherwise). Every admin route starts with Allows().

#include <stdexcept>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

/// A token file that cannot be used; the message names the file, never its text.
class AdminTokenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AdminAccess {
 public:
  /// Loopback callers only, no token.
  AdminAccess() = default;
  /// Reads the token: one line of printable text. Throws AdminTokenError when
  /// the file is missing, unreadable, empty, holds more than one word, or may
  /// be read by users other than its owner and group.
  static AdminAccess FromTokenFile(const std::string& path);

  /// True when `request` may go on; otherwise answers 401 or 403 in `response`.
  bool Allows(const httplib::Request& request, httplib::Response& response) const;
  /// True for the paths of the admin endpoints, which other origins never read.
  static bool IsAdminPath(std::string_view path);
  bool hasToken() const { return !tokenDigest_.empty(); }

 private:
  std::string tokenDigest_;  ///< SHA-256 of the token; empty: loopback only
};

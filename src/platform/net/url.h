#pragma once
// URL helpers: percent-encoding of query values, and the origin of a server
// taken from one setting.

#include <string>
#include <string_view>

/// Encodes every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX,
/// so a value can never change the shape of a query ("&", "=", " ", "#").
std::string PercentEncode(std::string_view text);
/// Decodes %XX escapes; '+' stays '+'. A malformed escape ("%", "%4", "%zz")
/// is kept as written. Use TryPercentDecode to refuse it instead.
std::string PercentDecode(std::string_view text);
/// Decodes %XX escapes into `out`; false (and `out` unspecified) on a
/// malformed escape.
bool TryPercentDecode(std::string_view text, std::string& out);

/// True for "localhost", "127.x.x.x" and "::1" (with or without brackets).
bool IsLoopbackHost(std::string_view host);

/// The scheme, host and port of a server named by one setting.
struct ServerOrigin {
  std::string origin;  ///< "https://host[:port]" or "http://loopback[:port]", no trailing '/'
  std::string error;   ///< why the setting cannot be used; empty when it can
  bool ok() const { return error.empty(); }
};
/// Reads a server setting: a bare host ("stats.example.org", "host:8443")
/// means https; a full origin ("https://host", "http://127.0.0.1:8080") is
/// taken as given, but plain http only for a loopback host or the page's
/// own origin (see TrustPageOrigin). An empty setting, another scheme, a
/// path, user info or a bad port is an error.
ServerOrigin ParseServerOrigin(std::string_view setting);
/// The origin the running page came from ("http://phone-lan.test:8080"), in
/// the browser build; empty elsewhere. The browser already trusts it, as the
/// game's code came from there, so a server at exactly that origin is taken
/// even over plain http.
void TrustPageOrigin(std::string origin);

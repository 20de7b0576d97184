/*
 * Converts text to and from percent-encoding, and reduces a server setting to an origin or an
 * error. Both public decoders share one routine and differ only in how they treat a malformed
 * escape. ParseServerOrigin takes off the scheme, splits host from port and checks each, then
 * applies the plain http rule using the loopback test and the stored page origin. TrustPageOrigin
 * must therefore run before a parse that relies on that origin.
 */
#include "platform/net/url.h"

#include <cctype>

namespace {

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes `text`; a malformed escape is kept (lenient) or refused (strict).
bool Decode(std::string_view text, std::string& out, bool strict) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      // A digit past the end counts as -1, so a cut-off escape such as "%4" is malformed and is
      // never read out of bounds.
      int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
      int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
      if (strict) return false;
    }
    // In lenient mode only the '%' is copied here and the next characters are examined afresh, so
    // "%%41" becomes "%A".
    out.push_back(text[i]);
  }
  return true;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, because a negative char would break both the isalnum call and the table index
    // below.
    auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  Decode(text, out, false);
  return out;
}

bool TryPercentDecode(std::string_view text, std::string& out) { return Decode(text, out, true); }

bool IsLoopbackHost(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host == "localhost" || host == "::1") return true;
  if (!host.starts_with("127.")) return false;
  // Four dotted numbers 0..255.
  int parts = 0;
  size_t start = 0;
  // The <= lets a trailing dot produce one last empty part, which AllDigits refuses: "127.0.0."
  // fails here.
  while (start <= host.size()) {
    size_t dot = host.find('.', start);
    std::string_view part =
        host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // The length test comes before std::stoi so that a long run of digits cannot overflow and
    // throw.
    if (!AllDigits(part) || part.size() > 3 || std::stoi(std::string(part)) > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

namespace {
std::string& TrustedPageOrigin() {
  static std::string origin;
  return origin;
}
}  // namespace

void TrustPageOrigin(std::string origin) { TrustedPageOrigin() = std::move(origin); }

ServerOrigin ParseServerOrigin(std::string_view setting) {
  ServerOrigin result;
  auto fail = [&](std::string why) {
    result.error = std::move(why);
    return result;
  };
  if (setting.empty()) return fail("no server is set");
  std::string scheme = "https";
  std::string_view rest = setting;
  if (size_t sep = setting.find("://"); sep != std::string_view::npos) {
    scheme = std::string(setting.substr(0, sep));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    rest = setting.substr(sep + 3);
    if (scheme != "http" && scheme != "https") return fail("scheme \"" + scheme + "\" is not http or https");
  }
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  if (rest.empty()) return fail("no host is given");
  if (rest.find_first_of("/?#@ \t\\") != std::string_view::npos)
    return fail("a server is a scheme, a host and a port, without path, query or user");
  // Split host and port; an IPv6 host comes in brackets.
  std::string_view host = rest;
  std::string_view port;
  if (rest.front() == '[') {
    size_t close = rest.find(']');
    if (close == std::string_view::npos) return fail("unclosed '[' in the host");
    host = rest.substr(0, close + 1);
    std::string_view after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return fail("unexpected text after the host");
      port = after.substr(1);
      if (port.empty()) return fail("empty port");
    }
  } else if (size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    if (port.empty()) return fail("empty port");
  }
  if (host.empty() || host == "[]") return fail("no host is given");
  // An unbracketed "::1" was split at its last colon into host ":" and port "1"; the colon left in
  // the host gives it away.
  if (host.front() != '[' && host.find(':') != std::string_view::npos)
    return fail("an IPv6 host is written in brackets, as in http://[::1]:8080");
  // At most five digits reach std::stoi, so it cannot throw; "65536" passes the length test and
  // fails the range.
  if (!port.empty() && (!AllDigits(port) || port.size() > 5 || std::stoi(std::string(port)) < 1 ||
                        std::stoi(std::string(port)) > 65535))
    return fail("port \"" + std::string(port) + "\" is not a number from 1 to 65535");
  std::string origin = scheme + "://" + std::string(rest);
  const std::string& page = TrustedPageOrigin();
  if (scheme == "http" && !IsLoopbackHost(host) && origin != page) {
    if (page.empty()) return fail("plain http is allowed only for a loopback host");
    return fail("plain http is allowed only for a loopback host or the page's own origin, " + page);
  }
  result.origin = origin;
  return result;
}

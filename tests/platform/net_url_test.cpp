// Query values on the wire, and the one setting that names a server.
#include <gtest/gtest.h>

#include "platform/net/url.h"

namespace {

// Runs tables of inputs through the percent-coding functions and the server setting parser.
// Encoding is checked in both directions, with the lenient and the strict decoder agreeing on
// well-formed text. Origin parsing yields either a normalized origin or an error, and its result
// also depends on the page origin set through TrustPageOrigin, which outlives a single call.
TEST(PercentEncoding, ValuesThatWouldBreakAQueryAreEscapedAndComeBackWhole) {
  struct Case {
    std::string raw;
    std::string wire;
  };
  // Escaping works on bytes: é becomes its two UTF-8 bytes, %C3%A9. The explicit length 8 keeps
  // the embedded NUL, where a plain literal would stop at "nul".
  const Case cases[] = {
      {"abc-._~XYZ09", "abc-._~XYZ09"},
      {"a&b=c", "a%26b%3Dc"},
      {"two words", "two%20words"},
      {"50%+#?/", "50%25%2B%23%3F%2F"},
      {"é", "%C3%A9"},
      {std::string("nul\0byte", 8), "nul%00byte"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PercentEncode(c.raw), c.wire) << c.raw;
    EXPECT_EQ(PercentDecode(c.wire), c.raw) << c.wire;
    std::string strict;
    EXPECT_TRUE(TryPercentDecode(c.wire, strict));
    EXPECT_EQ(strict, c.raw);
  }
}

TEST(PercentEncoding, MalformedEscapesAreKeptOrRefused) {
  // The lenient decoder hands a broken escape back unchanged, while the strict one reports it by
  // returning false.
  for (std::string bad : {"%", "%4", "a%zz", "%g1", "end%A"}) {
    EXPECT_EQ(PercentDecode(bad), bad);
    std::string out;
    EXPECT_FALSE(TryPercentDecode(bad, out)) << bad;
  }
  EXPECT_EQ(PercentDecode("a+b%2b"), "a+b+");  // '+' is not a space here
}

TEST(ServerOrigin, BareHostsAreHttpsAndPlainHttpIsOnlyForTheLoopback) {
  struct Case {
    std::string setting;
    std::string origin;  // empty: refused
  };
  // A lone trailing slash is dropped but a path is refused, and an IPv6 host needs brackets.
  // 127.0.0.1.example.org shows that a loopback prefix is not enough.
  const Case cases[] = {
      {"stats.example.org", "https://stats.example.org"},
      {"stats.example.org:8443", "https://stats.example.org:8443"},
      {"https://stats.example.org/", "https://stats.example.org"},
      {"HTTP://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://localhost:9000", "http://localhost:9000"},
      {"http://[::1]:9000", "http://[::1]:9000"},
      {"http://stats.example.org", ""},
      {"http://127.0.0.1.example.org", ""},
      {"http://128.0.0.1", ""},
      {"ftp://127.0.0.1", ""},
      {"https://host/path", ""},
      {"https://user@host", ""},
      {"host:0", ""},
      {"host:99999", ""},
      {"host:", ""},
      {"::1", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    ServerOrigin parsed = ParseServerOrigin(c.setting);
    if (c.origin.empty()) {
      EXPECT_FALSE(parsed.ok()) << c.setting << " -> " << parsed.origin;
    } else {
      EXPECT_TRUE(parsed.ok()) << c.setting << ": " << parsed.error;
      EXPECT_EQ(parsed.origin, c.origin);
    }
  }
}

// A page opened from a phone on the network talks to the server it came
// from, whatever its name: that origin and no other passes over plain http.
TEST(ServerOrigin, ThePagesOwnOriginIsTakenOverPlainHttp) {
  struct Case {
    std::string setting;
    bool taken;
  };
  // Scheme, host and port must all match: without a port, http means 80, not 8080.
  const Case cases[] = {
      {"http://phone-lan.test:8080", true},
      {"http://phone-lan.test:8080/", true},
      {"http://phone-lan.test:9090", false},
      {"http://phone-lan.test", false},
      {"http://other.test:8080", false},
      {"http://phone-lan.test.example.org:8080", false},
      {"https://stats.example.org", true},
      {"http://127.0.0.1:8080", true},
  };
  TrustPageOrigin("http://phone-lan.test:8080");
  for (const Case& c : cases) {
    ServerOrigin parsed = ParseServerOrigin(c.setting);
    EXPECT_EQ(parsed.ok(), c.taken) << c.setting << ": " << parsed.error;
    if (!c.taken) {
      // A refusal must name the origin that would have been accepted.
      EXPECT_NE(parsed.error.find("the page's own origin, http://phone-lan.test:8080"), std::string::npos);
    }
  }
  // The empty string withdraws the trust, so it can't leak into later tests.
  TrustPageOrigin("");
  EXPECT_FALSE(ParseServerOrigin("http://phone-lan.test:8080").ok());
}

}  // namespace

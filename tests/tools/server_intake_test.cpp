// What cannonfall-server refuses at intake, and what it keeps to itself:
// unreadable or hostile requests, a port another server holds, the database's
// file mode.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tools/server_process.h"

namespace {

using nlohmann::json;

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Nested(2) is "[[]]": arrays inside each other, with nothing in the innermost.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct Case {
  std::string what;
  std::string method;  // GET or POST (/analytics)
  std::string target;
  std::string body;
  int status;
};

TEST(StatsServerIntake, RefusesWhatItCouldNotStoreOrShowAgainAndKeepsAnswering) {
  TemporaryFolder folder;
  ServerProcess server({"--db", folder / "stats.db"});
  httplib::Client client(server.origin());
  // Complete except for a score or a type, so in the cases built on it the added parameter alone
  // decides the answer.
  const std::string report = "/games/progress?game_id=g&gaid=p&is_new_record=True";
  // The limits are tried from both sides. The object around the arrays is a level too, so
  // Nested(31) makes 32 levels and passes, while Nested(32) makes 33 and is refused. The score
  // 2147483647 is the largest 32-bit signed value, and one more is refused. In the long name the
  // single "a" shifts the two-byte characters to odd offsets, so a cut after an even number of
  // bytes, up to 2200, falls inside a character.
  const Case cases[] = {
      {"a line nested 100,000 deep", "POST", "/analytics", "{\"a\":" + Nested(100000) + "}\n", 400},
      {"nested one level too deep", "POST", "/analytics", "{\"a\":" + Nested(32) + "}\n", 400},
      {"nested as deep as allowed", "POST", "/analytics", "{\"a\":" + Nested(31) + "}\n", 200},
      {"a string that is not UTF-8", "POST", "/analytics", "{\"event\":\"\xff\"}\n", 400},
      {"a gaid that is not UTF-8", "GET", "/games/progress?game_id=g&gaid=%FF&score=1&is_new_record=True", "",
       400},
      {"an overlong form of '/'", "GET", report + "&type=%C0%AF", "", 400},
      {"an encoded surrogate", "GET", report + "&type=%ED%A0%80", "", 400},
      {"a cut character", "GET", report + "&type=%C3", "", 400},
      {"a value with NUL", "GET", report + "&type=a%00b", "", 400},
      {"a value with CR LF", "GET", report + "&type=a%0D%0AInjected: 1", "", 400},
      {"a value with a tab", "GET", report + "&type=a%09b", "", 400},
      {"a device check with NUL", "GET", "/c/s?package=com.cannonfall.game&gaid=a%00", "", 400},
      {"a negative score", "GET", report + "&score=-1", "", 400},
      {"a score past 32 bits", "GET", report + "&score=2147483648", "", 400},
      {"a score past 64 bits", "GET", report + "&score=99999999999999999999", "", 400},
      {"a long name cut in the middle of a character", "GET", report + "&a" + Repeated("%C3%A9", 1100) + "=1", "",
       400},
      {"the highest score", "GET", report + "&score=2147483647", "", 200},
      {"a value in other scripts", "GET", report + "&type=%C3%A9t%C3%A9%20%E2%9C%93%20%F0%9F%8E%AF", "", 200},
  };
  for (const Case& c : cases) {
    // All cases go to the same server in turn, so each answer also shows that the request before
    // it did no lasting harm.
    auto answer = c.method == "POST" ? client.Post(c.target, c.body, "application/x-ndjson") : client.Get(c.target);
    ASSERT_TRUE(answer) << c.what << ": no answer, the server stopped";
    EXPECT_EQ(answer->status, c.status) << c.what << ": " << answer->body.substr(0, 200);
  }

  // Only the well-formed ones were stored, and every answer is still JSON.
  auto summary = client.Get("/games/summary");
  ASSERT_TRUE(summary);
  // Of the four posted lines only the one nested to the limit was accepted.
  EXPECT_EQ(json::parse(summary->body)["analytics_events"], 1);
  auto reports = client.Get("/games/reports");
  ASSERT_TRUE(reports);
  ASSERT_EQ(reports->status, 200);
  json stored = json::parse(reports->body);
  // The two accepted reports are the highest score and the value in other scripts.
  ASSERT_EQ(stored.size(), 2u);
  // Reports come back in the order they were sent, so index 1 is the one in other scripts. Its
  // type must return as the characters that the percent escapes stood for, including one of four
  // bytes.
  EXPECT_EQ(stored[1]["pairs"][1], json::array({"type", "\u00e9t\u00e9 \u2713 \U0001F3AF"}));
}

TEST(StatsServerIntake, ASecondServerOnATakenPortFailsInsteadOfSharingIt) {
  TemporaryFolder folder;
  ServerProcess first({"--db", folder / "first.db"});
  std::string port = std::to_string(first.port());
  // Started as a plain ChildProcess because this server is expected to end with an error instead
  // of listening.
  ChildProcess second(CANNONFALL_SERVER_PROGRAM, {"--port", port, "--db", folder / "second.db"});
  std::string said = second.ReadLine();  // a server that took the port says so, then waits
  // The 1 has to be the server's own exit code for a port it could not take.
  EXPECT_EQ(second.Stop(), 1);
  EXPECT_NE(said.find("127.0.0.1:" + port), std::string::npos) << said;
  EXPECT_EQ(said.find("listening"), std::string::npos) << said;
  // The first one still has it.
  httplib::Client client(first.origin());
  auto summary = client.Get("/games/summary");
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->status, 200);
}

TEST(StatsServerIntake, TheDatabaseItMakesIsReadableByItsOwnerOnly) {
  TemporaryFolder folder;
  ServerProcess server({"--db", folder / "stats.db"});
  httplib::Client client(server.origin());
  // A stored report makes the server write, so SQLite's side files, if it uses them, can be
  // checked while the server still runs.
  auto stored = client.Get("/games/progress?game_id=g&gaid=p&score=1&is_new_record=True");
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->status, 200);
  for (const char* name : {"stats.db", "stats.db-wal", "stats.db-shm"}) {
    struct stat info {};
    // The -wal and -shm files may be absent and are then skipped; the comparison below fails only
    // when stats.db itself is missing.
    if (stat((folder / name).c_str(), &info) != 0) {
      EXPECT_STRNE(name, "stats.db") << "the database was not made";
      continue;
    }
    // The mask drops the file type bits and leaves the permissions, where 0600 is reading and
    // writing for the owner alone. The side files hold data from the database, so they need the
    // same mode.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
  }
}

}  // namespace

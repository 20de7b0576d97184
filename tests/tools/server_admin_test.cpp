// The operator's endpoints behind --admin-token-file, and https with a
// certificate the test makes.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tools/server_process.h"

namespace {

using nlohmann::json;

// The unnamed stream is destroyed at the end of its statement, so the text is written and the file
// closed before the mode changes. chmod sets the mode exactly, whatever the umask left at
// creation.
void WriteFile(const std::string& path, const std::string& text, mode_t mode) {
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), mode);
}

const std::string kToken = "b7Jq-41xZ.operator";

// A server on a free loopback port, in a folder of its own, whose admin token
// file holds kToken; `port` is 0 when it did not say where it listens.
struct TokenServer {
  // The order of these members matters, since each initialiser uses the one before: the folder
  // must exist when Arguments writes the token file, the child must run before its line is read,
  // and the port comes from that line. Destruction goes the other way, so the child goes before
  // its folder.
  TemporaryFolder folder;
  ChildProcess child{CANNONFALL_SERVER_PROGRAM, Arguments(folder)};
  std::string firstLine = child.ReadLine();
  int port = firstLine.rfind("listening on 127.0.0.1:", 0) == 0
                 ? std::stoi(firstLine.substr(firstLine.rfind(':') + 1))
                 : 0;

  static std::vector<std::string> Arguments(const TemporaryFolder& folder) {
    // The file ends in a newline that the tests do not send, so the server has to leave it out of
    // the token. The mode is 0600 because a file open to other users stops the server at start.
    WriteFile(folder / "token", kToken + "\n", 0600);
    return {"--port", "0", "--db", folder / "stats.db", "--admin-token-file", folder / "token"};
  }
};

TEST(StatsServerAdmin, WithATokenFileTheAdminEndpointsAnswerOnlyTheBearerOfTheToken) {
  TokenServer server;
  ChildProcess& child = server.child;
  ASSERT_GT(server.port, 0) << server.firstLine;
  httplib::Client client("127.0.0.1", server.port);

  struct Case {
    std::string authorization;  // empty: none sent
    int status;
  };
  // The refused cases are near misses: a token one character short, one character long, under
  // another scheme, and with no scheme at all. A comparison that stopped at the shorter text, or
  // that looked for the token anywhere in the header, would let one of them through.
  const Case cases[] = {
      {"", 401},
      {"Bearer ", 401},
      {"Bearer wrong", 401},
      {"Bearer " + kToken.substr(0, kToken.size() - 1), 401},  // all but the last character
      {"Bearer " + kToken + "x", 401},
      {"Basic " + kToken, 401},
      {kToken, 401},
      {"Bearer " + kToken, 200},
  };
  for (const Case& c : cases) {
    httplib::Headers headers;
    // An empty text sends no header, which is a different request from "Bearer " with nothing
    // after it.
    if (!c.authorization.empty()) headers.emplace("Authorization", c.authorization);
    auto answer = client.Get("/games/reports", headers);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status) << "Authorization: " << c.authorization;
    if (c.status == 401) {
      // A 401 answer has to name the scheme the client should use.
      EXPECT_EQ(answer->get_header_value("WWW-Authenticate"), "Bearer");
    }
  }
  // The game's own endpoints need nothing.
  auto summary = client.Get("/games/summary");
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->status, 200);

  // The token appears nowhere in what the server printed.
  EXPECT_EQ(child.StopWithin(std::chrono::seconds(30)), 0);
  // The server has ended by now, so ReadAll returns the rest of its output, without the first line
  // that TokenServer already read.
  std::string printed = child.ReadAll();
  // Finding a refused request in the log shows that requests were logged, so the missing token
  // below is not just the result of empty output.
  EXPECT_NE(printed.find("GET /games/reports 401"), std::string::npos) << printed;
  EXPECT_EQ(printed.find(kToken), std::string::npos) << printed;
}

// The advertising id of an erased player is personal data the operator is
// taking away: the request log keeps the erasure, not whose it was.
TEST(StatsServerAdmin, TheRequestLogNamesNoPlayerBeingErased) {
  TokenServer server;
  ChildProcess& child = server.child;
  ASSERT_GT(server.port, 0) << server.firstLine;
  httplib::Client client("127.0.0.1", server.port);
  const std::string player = "38400000-8cf0-11bd-b23e-10b96e40000d";
  // Stores one report for the player, which the erasure below has to count as "1 reports".
  auto report = client.Get("/games/progress?game_id=g&gaid=" + player + "&score=3&is_new_record=True");
  ASSERT_TRUE(report);
  ASSERT_EQ(report->status, 200);

  struct Case {
    std::string path;
    std::string authorization;
    int status;
  };
  // The order counts: the refused request must leave the report in place for the second case to
  // erase. In the third, %2D is an escaped hyphen, so the path names the same player, who is gone
  // by then, and the answer is still 200.
  const Case cases[] = {
      {"/games/players/" + player, "", 401},                  // refused, yet named in the request
      {"/games/players/" + player, "Bearer " + kToken, 200},  // erased
      {"/games/players/38400000%2D8cf0-11bd-b23e-10b96e40000d", "Bearer " + kToken, 200},  // escaped
  };
  for (const Case& c : cases) {
    httplib::Headers headers;
    if (!c.authorization.empty()) headers.emplace("Authorization", c.authorization);
    auto answer = client.Delete(c.path, headers);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status) << c.path;
  }

  EXPECT_EQ(child.StopWithin(std::chrono::seconds(30)), 0);
  std::string printed = child.ReadAll();
  EXPECT_NE(printed.find("DELETE /games/players/... 401"), std::string::npos) << printed;
  EXPECT_NE(printed.find("DELETE /games/players/... 200"), std::string::npos) << printed;
  EXPECT_NE(printed.find("erased a player: 1 reports"), std::string::npos) << printed;
  // Looks for the id as a whole, for its escaped beginning as the third request spelled it, and
  // for its last group, which both spellings share. A log that hid just one spelling would fail
  // here.
  for (const std::string& part : {player, std::string("38400000%2D8cf0"), std::string("10b96e40000d")})
    EXPECT_EQ(printed.find(part), std::string::npos) << part << " in:\n" << printed;
}

TEST(StatsServerAdmin, ATokenFileThatCannotBeUsedStopsTheServerAtStart) {
  TemporaryFolder folder;
  WriteFile(folder / "empty", "", 0600);
  // White space alone counts as no token, with the same message as a file of no bytes.
  WriteFile(folder / "blank", " \n\n", 0600);
  WriteFile(folder / "shared", kToken + "\n", 0644);
  // 0644 lets the group and others read, while 0602 gives others write permission only; the same
  // message is expected for both.
  WriteFile(folder / "open", kToken + "\n", 0602);
  WriteFile(folder / "two-words", kToken + " " + kToken + "\n", 0600);
  mkdir((folder / "folder").c_str(), 0700);
  struct Case {
    std::string file;
    std::string message;
  };
  // Each file has one fault of its own, and "missing" is never made, so the message shows which
  // check refused it.
  const Case cases[] = {
      {"missing", "no such file"},
      {"empty", "the file is empty"},
      {"blank", "the file is empty"},
      {"shared", "other users may read it"},
      {"open", "other users may read it"},
      {"two-words", "one word"},
      {"folder", "not a regular file"},
  };
  for (const Case& c : cases) {
    ServerProcess::Ended ended = ServerProcess::RunToEnd(
        {"--port", "0", "--db", folder / "stats.db", "--admin-token-file", folder / c.file});
    // Each refusal ends with exit code 2, names the file and the reason, and comes before the
    // server listens. Three of the files hold the token, so the last check also shows that the
    // message does not quote what was read.
    EXPECT_EQ(ended.exitCode, 2) << c.file;
    EXPECT_NE(ended.output.find(folder / c.file), std::string::npos) << ended.output;
    EXPECT_NE(ended.output.find(c.message), std::string::npos) << ended.output;
    EXPECT_EQ(ended.output.find("listening"), std::string::npos) << ended.output;
    EXPECT_EQ(ended.output.find(kToken), std::string::npos) << ended.output;
  }
}

// A self-signed certificate for 127.0.0.1, made with the openssl program.
void MakeCertificate(const std::string& certificate, const std::string& key) {
  ChildProcess openssl("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                                   certificate, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                   "subjectAltName=IP:127.0.0.1"});
  std::string said = openssl.ReadAll();
  // A failed ASSERT returns from this function only, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop their own test too.
  ASSERT_EQ(openssl.Wait(), 0) << said;
}

TEST(StatsServerTls, ServesHttpsWithTheGivenCertificateAndNothingInTheClear) {
  TemporaryFolder folder;
  ASSERT_NO_FATAL_FAILURE(MakeCertificate(folder / "cert.pem", folder / "key.pem"));
  ServerProcess server(
      {"--db", folder / "stats.db", "--tls-cert", folder / "cert.pem", "--tls-key", folder / "key.pem"});

  httplib::SSLClient secure("127.0.0.1", server.port());
  // A self-signed certificate is its own authority, so trusting this one file with verification on
  // makes the requests succeed only if the server presents it.
  secure.set_ca_cert_path((folder / "cert.pem").c_str());
  secure.enable_server_certificate_verification(true);
  auto stored = secure.Get("/games/progress?game_id=g&gaid=p&score=3&is_new_record=True");
  ASSERT_TRUE(stored) << httplib::to_string(stored.error());
  EXPECT_EQ(stored->status, 200);
  auto summary = secure.Get("/games/summary");
  ASSERT_TRUE(summary);
  // The level 3 is the score sent above, so the report that came over https was really stored.
  EXPECT_EQ(json::parse(summary->body)["max_level"], 3);

  httplib::Client plain(server.origin());
  plain.set_read_timeout(std::chrono::seconds(20));
  auto inTheClear = plain.Get("/games/summary");
  // Plain http may end with no answer or with an error status; only a 200 would mean that data
  // went out unencrypted.
  EXPECT_FALSE(inTheClear && inTheClear->status == 200);
  // The server goes on serving https after a client that spoke plain http.
  auto again = secure.Get("/games/summary");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
}

TEST(StatsServerTls, ACertificateOrKeyThatCannotBeUsedIsNamed) {
  TemporaryFolder folder;
  ASSERT_NO_FATAL_FAILURE(MakeCertificate(folder / "cert.pem", folder / "key.pem"));
  // The second pair supplies a key that is valid in itself but does not belong to the first
  // certificate.
  ASSERT_NO_FATAL_FAILURE(MakeCertificate(folder / "other-cert.pem", folder / "other-key.pem"));
  WriteFile(folder / "garbage.pem", "not a certificate\n", 0600);
  struct Case {
    std::vector<std::string> tls;
    int exitCode;
    std::string message;
  };
  // Files that cannot be used end the server with 1, and one option given without the other ends
  // it with 2. In the first four cases one thing is wrong at a time, so the message has to point
  // at the right file.
  const Case cases[] = {
      {{"--tls-cert", folder / "missing.pem", "--tls-key", folder / "key.pem"}, 1, "--tls-cert: cannot use"},
      {{"--tls-cert", folder / "garbage.pem", "--tls-key", folder / "key.pem"}, 1, "garbage.pem"},
      {{"--tls-cert", folder / "cert.pem", "--tls-key", folder / "missing.pem"}, 1, "--tls-key: cannot use"},
      {{"--tls-cert", folder / "cert.pem", "--tls-key", folder / "other-key.pem"}, 1, "is not the key of"},
      {{"--tls-cert", folder / "cert.pem"}, 2, "--tls-cert and --tls-key go together"},
      {{"--tls-key", folder / "key.pem"}, 2, "--tls-cert and --tls-key go together"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--port", "0", "--db", folder / "stats.db"};
    args.insert(args.end(), c.tls.begin(), c.tls.end());
    ServerProcess::Ended ended = ServerProcess::RunToEnd(args);
    EXPECT_EQ(ended.exitCode, c.exitCode) << c.message;
    EXPECT_NE(ended.output.find(c.message), std::string::npos) << ended.output;
    EXPECT_EQ(ended.output.find("listening"), std::string::npos) << ended.output;
  }
}

}  // namespace

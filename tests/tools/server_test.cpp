// cannonfall-server, started as a developer starts it, on a loopback port.
#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/net/blocking_http.h"
#include "platform/net/url.h"
#include "support/temporary_folder.h"
#include "tools/server_process.h"

namespace {

using nlohmann::json;

// Checks the statistics server from outside: a real process is started on files in a temporary
// folder, spoken to over HTTP and judged by its statuses, JSON answers and exit codes. Fixture
// tests share one flow: SetUp writes the allow list and the remote values, then starts the server,
// and Get and GetJson send to whatever process `server` holds at that moment. The data lives in
// the folder, so a test can replace the process or rewrite a file and watch the effect. The site
// and command-line tests need other arguments and start their own processes.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class StatsServerTest : public ::testing::Test {
 protected:
  // Both files are written before the start because the server ends with an error when the allow
  // list it is given is missing.
  void SetUp() override {
    // The text mixes a comment line, an entry ending in CRLF, a blank line and an entry ending in
    // LF, so the device check also covers how the list is parsed.
    WriteFile(folder / "allow.txt",
              "# vouched devices\ncom.cannonfall.game device-1\r\n\ncom.other.game device-2\n");
    WriteFile(folder / "remote.json",
              R"({"inter_delay": 45, "first_inter_delay": "60", "isPartOfBonusExperiment": true})");
    // The constructor returns only after the server has printed its port, so a test may send its
    // first request at once.
    server = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--db", folder / "stats.db", "--allow-list", folder / "allow.txt",
                                 "--remote-config", folder / "remote.json"});
  }

  // The origin is asked for on each call, since a restarted server listens on a new port.
  HttpResponse Get(const std::string& pathAndQuery) { return http.Get(server->origin() + pathAndQuery); }
  // A status other than 200 is recorded as a failure, but the test goes on. The parse does not
  // throw on a body that is not JSON; it yields a discarded value.
  json GetJson(const std::string& pathAndQuery) {
    HttpResponse response = Get(pathAndQuery);
    EXPECT_EQ(response.status, 200) << pathAndQuery << ": " << response.body << response.error;
    return json::parse(response.body, nullptr, false);
  }
  // `pairs` is appended as it stands, so it must begin with "&" and its values must already be
  // percent-encoded.
  std::string Report(const std::string& gaid, const std::string& pairs) {
    return "/games/progress?game_id=com.cannonfall.game&gaid=" + gaid + pairs;
  }

  // Declared before `server` and so destroyed after it: the process has ended by the time its
  // folder object goes.
  TemporaryFolder folder;
  std::unique_ptr<ServerProcess> server;
  BlockingHttp http;
};

TEST_F(StatsServerTest, StoresEveryReportWithItsPairsInOrderAndSummarisesTheLevels) {
  EXPECT_EQ(Get(Report("player-a", "&score=1&is_new_record=True")).status, 200);
  EXPECT_EQ(Get(Report("player-a", "&score=2&is_new_record=True")).status, 200);
  // A report with is_new_record=False still counts for its level: with player-a's second report it
  // makes "2": 2 below.
  EXPECT_EQ(Get(Report("player-b", "&score=2&is_new_record=False")).status, 200);
  // A custom report whose value holds "&" and a space arrives whole, decoded.
  EXPECT_EQ(Get(Report("player-b", "&type=" + PercentEncode("fb login&more") + "&is_new_record=True")).status,
            200);
  EXPECT_EQ(Get("/games/progress?game_id=other.game&gaid=player-c&score=9&is_new_record=True").status, 200);

  // Four of the five reports carry a score: one of 1, two of 2 and one of 9. The custom report
  // adds to "reports" but to no level.
  EXPECT_EQ(
      GetJson("/games/summary"),
      json::parse(
          R"({"reports": 5, "players": 3, "max_level": 9, "levels": {"1": 1, "2": 2, "9": 1}, "analytics_events": 0})"));
  // The filter leaves out player-c's report, which takes one from the reports and the players and
  // lowers max_level from 9 to 2.
  EXPECT_EQ(
      GetJson("/games/summary?game_id=com.cannonfall.game"),
      json::parse(
          R"({"reports": 4, "players": 2, "max_level": 2, "levels": {"1": 1, "2": 2}, "analytics_events": 0})"));

  // The limit keeps the newest two, listed oldest first: player-b's custom report, then
  // player-c's.
  json reports = GetJson("/games/reports?limit=2");
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]["gaid"], "player-b");
  // The pairs are arrays, not an object, so their order can be checked; game_id and gaid are held
  // apart from them.
  EXPECT_EQ(reports[0]["pairs"], json::parse(R"([["type", "fb login&more"], ["is_new_record", "True"]])"));
  EXPECT_EQ(reports[1]["game_id"], "other.game");
  EXPECT_FALSE(reports[1]["received_at"].get<std::string>().empty());

  // The reports are in the database file, not in memory.
  server.reset();
  // The old process was stopped and waited for by the reset. Assigning without it would start the
  // new server while the old one still had the database open.
  server = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", folder / "stats.db"});
  EXPECT_EQ(GetJson("/games/summary")["reports"], 5);
}

TEST_F(StatsServerTest, AMalformedOrOversizedRequestIsRefusedAndStoresNothing) {
  struct Case {
    std::string request;
    int status;
  };
  // The refused requests mostly break one rule each, so a wrong status points to the rule. The two
  // with status 200 show that odd text is accepted if it is well-formed.
  const Case cases[] = {
      {"/games/progress", 400},
      {"/games/progress?gaid=x&score=1", 400},               // no game id
      {"/games/progress?game_id=&gaid=x", 400},              // empty game id
      {"/games/progress?game_id=g&score=1", 400},            // no gaid
      {"/games/progress?game_id=g&gaid=x&gaid=y", 400},      // twice
      {"/games/progress?game_id=g&gaid=x&score=high", 400},  // not an integer
      {"/games/progress?game_id=g&gaid=x&score=1&score=2", 400},
      {"/games/progress?game_id=g&gaid=x&is_new_record=maybe", 400},
      {"/games/progress?game_id=g&gaid=%zz", 400},  // bad escape
      {"/games/progress?game_id=g&gaid=x&novalue", 400},
      {"/games/progress?game_id=g&gaid=x&bad%0Aname=1", 400},              // a line break in a name
      {"/games/progress?game_id=g&gaid=x&n=" + std::string(2000, 'v'), 400},  // value too long
      {"/games/progress?game_id=g&gaid=x&n=" + std::string(9000, 'v'), 414},  // request line too long
      {"/games/progress?game_id=g&gaid=x&score=1", 400},                      // no is_new_record
      {"/games/progress?game_id=g&gaid=x&custom%20stat-1=1&is_new_record=True", 200},  // any printable name
      {"/games/progress?game_id=g%27%3B%20DROP%20TABLE%20reports%3B--&gaid=x&score=1&is_new_record=True",
       200},  // just a name
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.request).status, c.status) << c.request.substr(0, 80);
  std::string pairs;
  for (int i = 0; i < 70; ++i) pairs += "&p" + std::to_string(i) + "=1";
  EXPECT_EQ(Get(Report("x", pairs)).status, 400);  // too many pairs

  // The count equals the number of 200 cases, so a refused request that left a row behind would
  // show here.
  EXPECT_EQ(GetJson("/games/summary")["reports"], 2);  // only the odd but well-formed ones
  json stored = GetJson("/games/reports");
  EXPECT_EQ(stored[0]["pairs"][0][0], "custom stat-1");
  // The quote and semicolons come back as plain text in the game id, and the table they name can
  // still be read.
  EXPECT_EQ(stored[1]["game_id"], "g'; DROP TABLE reports;--");
}

TEST_F(StatsServerTest, AnalyticsBatchesAreTakenWholeOrNotAtAll) {
  EXPECT_EQ(http.Post(server->origin() + "/analytics", "{\"event\":\"a\"}\n{\"event\":\"b\"}\n",
                      "application/x-ndjson")
                .status,
            200);
  // The first line is a good event, yet it must not be stored, because a later line of the same
  // batch fails.
  EXPECT_EQ(
      http.Post(server->origin() + "/analytics", "{\"event\":\"c\"}\nnot json\n", "application/x-ndjson")
          .status,
      400);
  // An array is valid JSON, but an event must be an object.
  EXPECT_EQ(http.Post(server->origin() + "/analytics", "[1, 2]\n", "application/x-ndjson").status, 400);
  EXPECT_EQ(http.Post(server->origin() + "/analytics", "\n\n", "application/x-ndjson").status, 400);
  // One well-formed line of about 1.1 million bytes, so its size is the only reason to refuse it.
  std::string huge = "{\"event\":\"" + std::string(1100000, 'x') + "\"}\n";
  EXPECT_EQ(http.Post(server->origin() + "/analytics", huge, "application/x-ndjson").status, 413);
  // Only the first batch's two events count; event "c" from the half-good batch would make it 3.
  EXPECT_EQ(GetJson("/games/summary")["analytics_events"], 2);
}

TEST_F(StatsServerTest, TheDeviceCheckAnswersFromTheAllowList) {
  struct Case {
    std::string query;
    bool valid;
  };
  const Case cases[] = {
      {"package=com.cannonfall.game&gaid=device-1", true},  // a line with Windows line end
      {"package=com.other.game&gaid=device-2", true},
      {"package=com.cannonfall.game&gaid=device-2", false},  // the pair counts, not each half
      {"package=com.cannonfall.game&gaid=", false},
  };
  // An unlisted pair is an ordinary answer, status 200 with false, which GetJson checks too.
  for (const Case& c : cases)
    EXPECT_EQ(GetJson("/c/s?" + c.query), json({{"isValidUser", c.valid}})) << c.query;
  // A missing parameter is an error, unlike the empty gaid above, which is merely not valid.
  EXPECT_EQ(Get("/c/s?package=com.cannonfall.game").status, 400);
  EXPECT_EQ(Get("/c/s?gaid=device-1").status, 400);
}

TEST_F(StatsServerTest, RemoteValuesAreServedAsTexts) {
  // The number 45 and the boolean true become "45" and "true"; the value that was already a text
  // stays as it was.
  EXPECT_EQ(
      GetJson("/remote-config"),
      json::parse(R"({"inter_delay": "45", "first_inter_delay": "60", "isPartOfBonusExperiment": "true"})"));
  // The file is read at each fetch, so a developer can change values while the game runs.
  WriteFile(folder / "remote.json", R"({"inter_delay": "10"})");
  // The new file replaces the old values entirely: the two keys it lacks are gone, not kept from
  // the earlier fetch.
  EXPECT_EQ(GetJson("/remote-config"), json::parse(R"({"inter_delay": "10"})"));
  // The file is still a JSON object, but an array as a value is refused, and the running server
  // answers 500.
  WriteFile(folder / "remote.json", R"({"inter_delay": [1]})");
  EXPECT_EQ(Get("/remote-config").status, 500);
}

// The browser build's page may come from this server (--site) or from
// another origin: the browser then reads the answers only with the
// cross-origin headers, which the reports with their advertising ids never get.
TEST(StatsServerSite, ServesThePageAndAnswersOtherOriginsButNotWithTheReports) {
  TemporaryFolder folder;
  std::filesystem::create_directories(folder / "site");
  WriteFile(folder / "site/index.html", "<!doctype html><title>Cannonfall</title>");
  // The length is given because the text starts with a zero byte, which would otherwise end the
  // string and leave the file empty.
  WriteFile(folder / "site/index.wasm", std::string("\0asm", 4));
  ServerProcess server({"--db", folder / "stats.db", "--site", folder / "site"});
  httplib::Client client(server.origin());
  const httplib::Headers fromPage = {{"Origin", "http://192.0.2.1:8080"}};

  auto page = client.Get("/", fromPage);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("Cannonfall"), std::string::npos);
  auto wasm = client.Get("/index.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  // The database lies one level above the site folder, so following the ".." would reach a real
  // file.
  auto outside = client.Get("/../stats.db");
  ASSERT_TRUE(outside);
  EXPECT_EQ(outside->status, 404);

  auto summary = client.Get("/games/summary", fromPage);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->status, 200);
  EXPECT_EQ(summary->get_header_value("Access-Control-Allow-Origin"), "*");
  // A browser sends such an OPTIONS request before a cross-origin POST whose content type is not a
  // simple one, and posts only if the answer permits the method and the header.
  auto preflight = client.Options("/analytics", {{"Origin", "http://192.0.2.1:8080"},
                                                {"Access-Control-Request-Method", "POST"},
                                                {"Access-Control-Request-Headers", "Content-Type"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type");

  // Without this header a browser keeps the answer from a page of another origin.
  auto reports = client.Get("/games/reports", fromPage);
  ASSERT_TRUE(reports);
  EXPECT_FALSE(reports->has_header("Access-Control-Allow-Origin"));
  auto reportsPreflight = client.Options("/games/reports", fromPage);
  ASSERT_TRUE(reportsPreflight);
  EXPECT_EQ(reportsPreflight->status, 403);
  EXPECT_FALSE(reportsPreflight->has_header("Access-Control-Allow-Origin"));
}

TEST(StatsServerCommandLine, BadInputIsNamedAndEndsWithAnError) {
  TemporaryFolder folder;
  WriteFile(folder / "allow.txt", "com.a.game device-1\ncom.b.game\n");
  WriteFile(folder / "remote.json", "[1, 2]");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // RunToEnd adds no arguments of its own, so each case spells out --port and --db unless their
  // absence is the point. 70000 is above the highest port, 65535, and "12ab" shows that leading
  // digits are not enough.
  const Case cases[] = {
      {{"--db", folder / "s.db"}, "--port is required"},
      {{"--port", "0"}, "--db is required"},
      {{"--port", "70000", "--db", folder / "s.db"}, "\"70000\" is not a port number"},
      {{"--port", "12ab", "--db", folder / "s.db"}, "\"12ab\" is not a port number"},
      {{"--port", "0", "--db", folder / "s.db", "--verbose"}, "unknown argument \"--verbose\""},
      {{"--port", "0", "--db"}, "--db needs a value"},
      {{"--port", "0", "--db", folder / "s.db", "--allow-list", folder / "allow.txt"},
       "allow.txt:2: expected"},
      {{"--port", "0", "--db", folder / "s.db", "--allow-list", folder / "missing.txt"}, "missing.txt"},
      {{"--port", "0", "--db", folder / "s.db", "--remote-config", folder / "remote.json"},
       "not a JSON object"},
      {{"--port", "0", "--db", folder / "no-such-dir/s.db"}, "cannot open the database"},
      {{"--port", "0", "--db", folder / "s.db", "--site", folder / "no-such-site"}, "is not a directory"},
  };
  // RunToEnd reads until the output closes and has no time limit, so a case must make the server
  // end by itself; accepted arguments would leave it serving and the test waiting.
  for (const Case& c : cases) {
    ServerProcess::Ended ended = ServerProcess::RunToEnd(c.args);
    EXPECT_NE(ended.exitCode, 0) << c.message;
    EXPECT_NE(ended.output.find(c.message), std::string::npos) << ended.output;
  }
  EXPECT_EQ(ServerProcess::RunToEnd({"--help"}).exitCode, 0);
}

}  // namespace

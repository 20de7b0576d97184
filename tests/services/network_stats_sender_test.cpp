// The statistics client: the wire format with percent-encoded values,
// reports held until the advertising identifier answers, the server
// setting's origin rules, the cooldown, the multiplier's expiry and what a
// failed request leaves behind.
#include "services/network_stats_sender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "support/scripted_http_client.h"
#include "support/scripted_advertising_id_service.h"
#include "support/settings_override.h"

namespace {

// Ends right after gaid=, so an expected address is this text plus the encoded identifier and the
// pairs. The host must match the fixture's setting, and game_id the identifier set in SetUp.
constexpr const char* kBase = "http://127.0.0.1:8787/games/progress?game_id=com.cannonfall.test&gaid=";

// The server setting is declared first so that it is in force before a test creates the sender,
// and still is when the world is destroyed.
class StatsSenderTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::SetIdentifier("com.cannonfall.test"); }
  SettingsOverride server{"statsServerHost", "http://127.0.0.1:8787"};
  /// The sender with its advertising identifier answered.
  NetworkStatsSender* ReadySender(const std::string& gaid = "ad-1") {
    NetworkStatsSender* sender = NetworkStatsSender::instance();
    // The first frame lets the sender ask for the identifier, the second lets it take the answer.
    // From then on a submitted report goes out inside the call itself, so tests check the requests
    // without running a frame.
    world.Frame();
    advertising.Answer(gaid);
    world.Frame();
    return sender;
  }
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const HttpRequest& request : http.requests()) urls.push_back(request.url);
    return urls;
  }

  World world;
  ScriptedHttpClient& http = world.AddSystem<ScriptedHttpClient>();
  ScriptedAdvertisingIdService& advertising = world.AddSystem<ScriptedAdvertisingIdService>();
  LogCapture log;
};

TEST_F(StatsSenderTest, ALevelUpHeldUntilTheAdvertisingIdentifierAnswersCarriesIt) {
  NetworkStatsSender* sender = NetworkStatsSender::instance();
  world.Frame();
  EXPECT_EQ(advertising.requests, 1);
  // Submitted before the answer, so the report waits in the sender and three frames pass with no
  // request. It then goes out with an identifier that arrived later than the score did.
  sender->SubmitScore(7, true);
  world.RunFrames(3);
  EXPECT_TRUE(http.requests().empty());
  advertising.Answer("38400000-8cf0-11bd-b23e-10b96e40000d");
  world.RunFrames(2);
  ASSERT_EQ(Urls(),
            (std::vector<std::string>{std::string(kBase) +
                                      "38400000-8cf0-11bd-b23e-10b96e40000d&score=7&is_new_record=True"}));
  EXPECT_EQ(http.requests()[0].method, "GET");
  EXPECT_TRUE(log.Contains("RequestString = " + Urls()[0]));
  EXPECT_TRUE(log.Contains("Analytics [NetworkStatsSender]: Send Request SENDED"));
  http.Respond(200, "{\"ok\":true}");
  world.Frame();
  EXPECT_TRUE(log.Contains("Analytics [NetworkStatsSender]: = Request responce: {\"ok\":true}"));
}

TEST_F(StatsSenderTest, PairsKeepTheirOrderAndEveryValueIsPercentEncoded) {
  struct Case {
    const char* what;
    std::function<void(NetworkStatsSender&)> submit;
    std::string pairs;
  };
  const std::vector<Case> cases = {
      {"score and amount", [](NetworkStatsSender& s) { s.SubmitScoreAmount(3, -40, false); },
       "&score=3&amount=-40&is_new_record=False"},
      {"amount", [](NetworkStatsSender& s) { s.SubmitAmount(12, true); }, "&amount=12&is_new_record=True"},
      {"custom",
       [](NetworkStatsSender& s) {
         // In the value "a&b c=d" the ampersand becomes %26, the space %20 and the equals sign
         // %3D; left raw, the ampersand would start a new pair. Names get the same treatment, as
         // the next case shows with "x&y".
         s.SubmitCustomStats({{"type", "fb_login"}, {"note", "a&b c=d"}}, true);
       },
       "&type=fb_login&note=a%26b%20c%3Dd&is_new_record=True"},
      {"custom name",
       [](NetworkStatsSender& s) {
         s.SubmitCustomStats({{"x&y", "1"}}, false);
       },
       "&x%26y=1&is_new_record=False"},
  };
  NetworkStatsSender* sender = ReadySender("id with space");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = http.requests().size();
    c.submit(*sender);
    ASSERT_EQ(http.requests().size(), before + 1);
    EXPECT_EQ(http.requests().back().url, std::string(kBase) + "id%20with%20space" + c.pairs);
  }
  sender->SetAppIdentifier("my game");
  sender->SubmitScore(1, true);
  EXPECT_EQ(http.requests().back().url,
            "http://127.0.0.1:8787/games/"
            "progress?game_id=my%20game&gaid=id%20with%20space&score=1&is_new_record=True");
  EXPECT_TRUE(log.Contains("Analytics [NetworkStatsSender]: Set custom identifier: my game"));
  sender->SetAppIdentifier("");
  EXPECT_EQ(sender->AppIdentifier(), "com.cannonfall.test");
  EXPECT_TRUE(log.Contains("Analytics [NetworkStatsSender]: Set default identifier: com.cannonfall.test"));
}

// A setting without a scheme gets https and keeps its port. Plain http passes only for the
// loopback hosts in the table, and another scheme or a path after the host is refused. An accepted
// setting gets /games/ appended.
TEST(StatsServerSetting, ABareHostMeansHttpsAndPlainHttpIsOnlyForTheLoopback) {
  struct Case {
    std::string setting;
    std::string base;  // empty: refused
  };
  const std::vector<Case> cases = {
      {"stats.example.org", "https://stats.example.org/games/"},
      {"stats.example.org:8443", "https://stats.example.org:8443/games/"},
      {"https://stats.example.org", "https://stats.example.org/games/"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/games/"},
      {"http://localhost:9", "http://localhost:9/games/"},
      {"http://stats.example.org", ""},
      {"ftp://stats.example.org", ""},
      {"stats.example.org/games", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    std::string error;
    EXPECT_EQ(NetworkStatsSender::BaseAddress(c.setting, error), c.base);
    // Address and error text exclude each other: a refusal has to give a reason, and an accepted
    // setting has to leave the error empty.
    EXPECT_EQ(error.empty(), !c.base.empty()) << error;
  }
}

TEST(StatsServerSetting, ARefusedServerIsNamedOnceAndNoRequestIsMade) {
  SettingsOverride server("statsServerHost", "http://stats.example.org");
  World world;
  auto& http = world.AddSystem<ScriptedHttpClient>();
  auto& advertising = world.AddSystem<ScriptedAdvertisingIdService>();
  // The capture has to exist before the sender, because the refusal is logged while the sender is
  // being created, with no frame in between.
  LogCapture log;
  NetworkStatsSender* sender = NetworkStatsSender::instance();
  EXPECT_TRUE(log.Contains(
      "statsServerHost: plain http is allowed only for a loopback host; statistics reports are not sent"));
  world.Frame();
  advertising.Answer("id");
  world.Frame();
  sender->SubmitScore(2, true);
  world.RunFrames(2);
  EXPECT_TRUE(http.requests().empty());
  EXPECT_TRUE(log.Contains("= Request Error: no statistics server is set (statsServerHost)"));
}

TEST_F(StatsSenderTest, TheCooldownMergesScoresDropsThemWhenAskedAndForcingRestartsIt) {
  NetworkStatsSender* sender = ReadySender();
  sender->SubmitScoreCooldown(5, true);  // the first report of a run goes out at once
  ASSERT_EQ(http.requests().size(), 1u);
  EXPECT_EQ(http.requests().back().url, std::string(kBase) + "ad-1&score=5&is_new_record=True");

  // The cooldown runs on game time. Calls 3 and 6 seconds after the send are held and add up to 2
  // + 4 = 6; the call at 10.5 seconds adds its 1 and sends 7. The merged report carries the flag
  // of the last call, False, although the held ones passed true.
  world.RunGameSeconds(3);
  sender->SubmitScoreCooldown(2, true);
  world.RunGameSeconds(3);
  sender->SubmitScoreCooldown(4, true);
  EXPECT_EQ(http.requests().size(), 1u);
  EXPECT_EQ(sender->_scoreDelayed, 6);
  EXPECT_TRUE(log.ContainsPart("Analytics [NetworkStatsSender]: Not submit - cooldown: "));
  EXPECT_TRUE(log.ContainsPart(" delayed: 6"));
  world.RunGameSeconds(4.5);
  sender->SubmitScoreCooldown(1, false);
  ASSERT_EQ(http.requests().size(), 2u);
  EXPECT_EQ(http.requests().back().url, std::string(kBase) + "ad-1&score=7&is_new_record=False");
  EXPECT_TRUE(log.Contains("Analytics [NetworkStatsSender]: SubmitScoreCooldown 7"));

  // With this set, a score that arrives during the cooldown is discarded instead of being added to
  // _scoreDelayed.
  sender->_isIgnoreOnCooldown = true;
  world.RunGameSeconds(1);
  sender->SubmitScoreCooldown(9, true);
  EXPECT_EQ(sender->_scoreDelayed, 0);  // dropped

  world.RunGameSeconds(1);
  sender->SubmitScoreCooldownForced(true);  // nothing held: nothing sent, the cooldown restarts
  EXPECT_EQ(http.requests().size(), 2u);
  // An exact comparison works because no frame has run since the call, so the game time has not
  // moved.
  EXPECT_EQ(sender->_timeLastSend, Time::time());
  EXPECT_TRUE(log.Contains("Analytics [NetworkStatsSender]: Force SubmitScoreCooldown 0"));

  // The forced call above restarted the cooldown, so the 3 is held. The forced amount call then
  // sends it at once together with the amount, as score=3 and amount=10.
  sender->_isIgnoreOnCooldown = false;
  sender->SubmitScoreCooldown(3, true);
  sender->SubmitScoreAmountCooldownForced(10, true);
  ASSERT_EQ(http.requests().size(), 3u);
  EXPECT_EQ(http.requests().back().url, std::string(kBase) + "ad-1&score=3&amount=10&is_new_record=True");
}

TEST_F(StatsSenderTest, ATimedMultiplierLastsItsSecondsThenScoresCountOnce) {
  NetworkStatsSender* sender = ReadySender();
  auto now = std::chrono::system_clock::time_point(std::chrono::hours(500000));
  // The lambda reads now by reference, so changing the local variable moves the sender's clock
  // without running a frame.
  sender->utcNow = [&] { return now; };
  sender->SetScoreMultiplier(2, 60);
  EXPECT_EQ(sender->GetScoreMultiplied(21), 42);
  now += std::chrono::seconds(60);
  EXPECT_EQ(sender->GetScoreMultiplied(21), 42);  // expires only once strictly later
  // It is now 61 seconds since the 60-second multiplier was set. The read itself drops the factor,
  // so 21 stays 21 instead of becoming 42, and the flag is cleared.
  now += std::chrono::seconds(1);
  EXPECT_EQ(sender->GetScoreMultiplied(21), 21);
  EXPECT_FALSE(sender->_isMultiplierSet);
  EXPECT_TRUE(log.Contains("Analytics [NetworkStatsSender]: SCORE 21 MULT 2"));

  sender->SetScoreMultiplier(3, 1);
  sender->SetScoreMultiplier(5);  // permanent: cancels the timed one
  // If the one-second limit of the earlier call had survived, the factor would be gone by now. The
  // score of 2 x 5 = 10 shows that the later call replaced both factor and limit.
  now += std::chrono::hours(24);
  sender->SubmitScore(2, true);
  EXPECT_EQ(http.requests().back().url, std::string(kBase) + "ad-1&score=10&is_new_record=True");
}

TEST_F(StatsSenderTest, AFailedReportIsLoggedAndLostWhileTheNextOneStillGoesOut) {
  struct Case {
    const char* what;
    HttpResponse answer;
    std::string line;
  };
  // Status 0 stands for a request that got no HTTP answer, and its error text is logged as it is;
  // for the 500 the logged text is built from the status.
  const std::vector<Case> cases = {
      {"refused", {0, "", "Couldn't connect to server"}, "= Request Error: Couldn't connect to server"},
      {"server error", {500, "boom", ""}, "= Request Error: HTTP 500"},
      {"time-out", {0, "", "Timeout was reached"}, "= Request Error: Timeout was reached"},
  };
  NetworkStatsSender* sender = ReadySender();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One sender serves all the cases, so each submission also shows that the previous failure did
    // not block it. Clearing the log keeps an earlier line from satisfying a later case.
    log.Clear();
    const size_t before = http.requests().size();
    sender->SubmitScore(1, true);
    ASSERT_TRUE(http.Respond(c.answer));
    world.RunFrames(3);
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_EQ(http.requests().size(), before + 1);  // nothing retried
    EXPECT_TRUE(sender->queue.empty());
  }
}

TEST_F(StatsSenderTest, AFailedAdvertisingIdentifierRequestSendsAnEmptyOne) {
  NetworkStatsSender* sender = NetworkStatsSender::instance();
  world.Frame();
  // A failed request counts as an answer: the sender stops holding reports, and the score goes out
  // during the call with nothing between gaid= and the next ampersand.
  advertising.Answer("", false, "not available");
  world.Frame();
  sender->SubmitScore(4, true);
  ASSERT_EQ(http.requests().size(), 1u);
  EXPECT_EQ(http.requests()[0].url, std::string(kBase) + "&score=4&is_new_record=True");
}

}  // namespace

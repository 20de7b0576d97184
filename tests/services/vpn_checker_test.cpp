// The VPN gate: the overlay through the gate's states, the device check
// against the real statistics server, the dialog's two outcomes, the
// re-test on return to the foreground and the package list's line ends.
#include "services/vpn_checker_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/net/curl_http_client.h"
#include "support/scripted_http_client.h"
#include "platform/services/installed_applications.h"
#include "support/scripted_advertising_id_service.h"
#include "support/scripted_native_dialogs.h"
#include "support/temporary_folder.h"
#include "tools/server_process.h"
#include "support/settings_override.h"

namespace {

// The scripted answer, the expected URL and the real server's allow-list all use this value. It
// holds only hex digits and hyphens, so percent-encoding leaves it unchanged in the URL.
constexpr const char* kGaid = "38400000-8cf0-11bd-b23e-10b96e40000d";

/// A world with the scripted identifier and dialogs, a folder of installed
/// applications, and the list "vpnList" naming two VPN applications.
class VpnGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::SetIdentifier("com.cannonfall.test");
    // The scripted client only records this origin as part of the URL; VpnGateServerTest puts its
    // own server's origin in its place before a gate starts.
    UseServer("http://127.0.0.1:9");
    Resources::RegisterText("vpnList", "com.example.vpn\r\norg.tunnel.fast\r\n");
  }
  // The current backend is static state that outlives the fixture, so it is reset here, while the
  // temporary folder it was set up for still exists.
  void TearDown() override { InstalledApplications::SetCurrent(nullptr); }
  // The Settings object is built from nothing on each call, so the folder has to be set again
  // together with the new origin.
  void UseServer(const std::string& origin) {
    Settings settings;
    settings.Set("statsServerHost", origin);
    settings.Set("installedApplicationsDir", installed.path());
    settingsOverride.Replace(settings);
    InstalledApplications::SetCurrent(nullptr);  // the desktop backend, on the folder above
  }
  // An application counts as installed by its file name: "org.tunnel.fast" becomes
  // org.tunnel.fast.desktop in the folder.
  void Install(const std::string& package) { std::ofstream(installed / (package + ".desktop")) << "[Desktop Entry]\n"; }
  void Uninstall(const std::string& package) { std::filesystem::remove(installed / (package + ".desktop")); }

  /// The gate, started and with its advertising identifier answered.
  VpnCheckerController* StartedGate() {
    // The frame must come before the answer: Answer returns false and does nothing when no request
    // is waiting. Answer runs the gate's callback directly, so the pass or the server request has
    // already happened on return, and a test must install its applications before calling this.
    VpnCheckerController* gate = VpnCheckerController::instance();
    world.Frame();
    advertising.Answer(kGaid);
    return gate;
  }
  // A panel that does not exist counts as not shown, the same as an inactive one.
  bool OverlayShown(VpnCheckerController* gate) const { return gate->_panel && gate->_panel->activeSelf(); }

  SettingsOverride settingsOverride;
  TemporaryFolder installed;
  // Declared after the settings and the folder, so it is destroyed before them. The references
  // below are initialised from it and must stay after it.
  World world;
  ScriptedAdvertisingIdService& advertising = world.AddSystem<ScriptedAdvertisingIdService>();
  ScriptedNativeDialogs& dialogs = world.AddSystem<ScriptedNativeDialogs>();
};

// The HTTP client is added here and not in the base, because VpnGateServerTest puts a real one in
// its world.
class VpnGateScriptedTest : public VpnGateTest {
 protected:
  ScriptedHttpClient& http = world.AddSystem<ScriptedHttpClient>();
};

TEST_F(VpnGateScriptedTest, WithoutAListedApplicationTheOverlayGoesWhenTheIdentifierArrivesAndNoRequestIsSent) {
  VpnCheckerController* gate = VpnCheckerController::instance();
  world.Frame();
  EXPECT_TRUE(OverlayShown(gate));
  EXPECT_EQ(gate->_panel->name, "CanvasVpnChecker");
  world.RunFrames(3);
  EXPECT_TRUE(OverlayShown(gate));  // still waiting for the identifier
  // Four frames have run by now, one and then three, and waiting has not repeated the request.
  EXPECT_EQ(advertising.requests, 1);
  advertising.Answer(kGaid);
  EXPECT_TRUE(gate->isTestPassed());
  EXPECT_FALSE(OverlayShown(gate));
  world.RunFrames(3);
  // Answered requests stay in this list too, so an empty list means none was ever sent.
  EXPECT_TRUE(http.requests().empty());
}

/// One server answer that must not let the player in.
struct RefusingAnswer {
  // Becomes the test instance's name, so it must be unique and made of letters and digits.
  const char* what;
  int status;  ///< 0: no answer at all
  const char* body;
};

class VpnGateRefusingAnswerTest : public VpnGateScriptedTest, public ::testing::WithParamInterface<RefusingAnswer> {};

TEST_P(VpnGateRefusingAnswerTest, KeepsThePlayerOutWithOneDialog) {
  const RefusingAnswer& answer = GetParam();
  Install("org.tunnel.fast");
  VpnCheckerController* gate = StartedGate();
  ASSERT_EQ(http.unanswered().size(), 1u);
  EXPECT_EQ(http.unanswered()[0].url,
            "http://127.0.0.1:9/c/s?package=com.cannonfall.test&gaid=38400000-8cf0-11bd-b23e-10b96e40000d");
  // Status 0 takes the failure path, where the row's body is not used.
  if (answer.status == 0)
    http.Fail("connection refused");
  else
    http.Respond(answer.status, answer.body);
  world.RunFrames(400);  // well past the per-frame check's 5 seconds
  EXPECT_TRUE(OverlayShown(gate));
  EXPECT_FALSE(gate->isTestPassed());
  // The shown list keeps closed dialogs as well, so a size of 1 rules out a repeat in any of the
  // 400 frames.
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].title, "Warning");
  EXPECT_EQ(dialogs.shown[0].message, "In order to play this game you must disable your VPN connection");
  EXPECT_EQ(dialogs.Captions(), (std::vector<std::string>{"Try Again"}));
  EXPECT_EQ(http.requests().size(), 1u);
}

// Each row misses the passing answer, a 200 with the boolean isValidUser true, in its own way.
// ErrorStatus carries the accepting body and is refused for its 500 alone; MemberNotABoolean
// carries the text "true".
INSTANTIATE_TEST_SUITE_P(
    Answers, VpnGateRefusingAnswerTest,
    ::testing::Values(RefusingAnswer{"Invalid", 200, R"({"isValidUser": false})"},
                      RefusingAnswer{"MemberMissing", 200, R"({"other": true})"},
                      RefusingAnswer{"UnreadableBody", 200, "<html>oops"},
                      RefusingAnswer{"NotAnObject", 200, "[true]"},
                      RefusingAnswer{"MemberNotABoolean", 200, R"({"isValidUser": "true"})"},
                      RefusingAnswer{"ErrorStatus", 500, R"({"isValidUser": true})"},
                      RefusingAnswer{"Refused", 0, ""}),
    [](const ::testing::TestParamInfo<RefusingAnswer>& info) { return std::string(info.param.what); });

TEST_F(VpnGateScriptedTest, ASlowServerKeepsTheOverlayWithoutAskingTwice) {
  Install("com.example.vpn");
  VpnCheckerController* gate = StartedGate();
  world.RunFrames(600);
  EXPECT_TRUE(OverlayShown(gate));
  EXPECT_EQ(http.requests().size(), 1u);
  EXPECT_TRUE(dialogs.shown.empty());
  http.Respond(200, R"({"isValidUser": true})");
  // Respond only queues the answer; the next frame delivers it, and the second leaves the gate
  // room to act on it.
  world.RunFrames(2);
  EXPECT_TRUE(gate->isTestPassed());
  EXPECT_FALSE(OverlayShown(gate));
}

TEST_F(VpnGateScriptedTest, IdentifiersArePercentEncodedInTheRequest) {
  Install("com.example.vpn");
  VpnCheckerController* gate = VpnCheckerController::instance();
  world.Frame();
  // Sent raw, this value would end gaid at "a" and start a second parameter named b. Encoded, &
  // becomes %26, = becomes %3D and the space becomes %20, not a plus sign.
  advertising.Answer("a&b=c d");
  ASSERT_EQ(http.requests().size(), 1u);
  EXPECT_EQ(http.requests()[0].url, "http://127.0.0.1:9/c/s?package=com.cannonfall.test&gaid=a%26b%3Dc%20d");
  EXPECT_EQ(gate->_requestUri, http.requests()[0].url);
}

TEST_F(VpnGateScriptedTest, TryAgainAsksAgainAndPassesOnceTheApplicationIsGone) {
  Install("com.example.vpn");
  VpnCheckerController* gate = StartedGate();
  http.Respond(200, R"({"isValidUser": false})");
  world.RunFrames(2);
  ASSERT_TRUE(dialogs.Choose(0));  // Try Again: the server is asked again
  world.RunFrames(2);
  ASSERT_EQ(http.requests().size(), 2u);
  http.Respond(200, R"({"isValidUser": false})");
  world.RunFrames(2);
  // Counts open dialogs, not shown ones: Choose took the first dialog off the open list, while the
  // shown list holds both by now.
  ASSERT_EQ(dialogs.open.size(), 1u);
  // With no listed application left, the retry passes without the server, so the request count
  // below stays at 2.
  Uninstall("com.example.vpn");
  dialogs.Choose(0);
  world.RunFrames(2);
  EXPECT_TRUE(gate->isTestPassed());
  EXPECT_EQ(http.requests().size(), 2u);
}

TEST_F(VpnGateScriptedTest, DismissingTheDialogQuits) {
  Install("com.example.vpn");
  VpnCheckerController* gate = StartedGate();
  http.Fail("connection refused");
  world.RunFrames(2);
  EXPECT_FALSE(world.quitRequested());
  // Dismiss runs the dialog's callback directly, so the quit request is visible without another
  // frame.
  ASSERT_TRUE(dialogs.Dismiss());
  EXPECT_TRUE(world.quitRequested());
  EXPECT_FALSE(gate->isShowingMessage);
}

TEST_F(VpnGateScriptedTest, ReturningToTheForegroundTestsAgainUnlessTheDialogIsUp) {
  VpnCheckerController* gate = StartedGate();
  ASSERT_TRUE(gate->isTestPassed());
  // Installed only after the gate has passed, so the pass came from an empty folder and just a new
  // test can notice the application.
  Install("com.example.vpn");
  world.SendApplicationPause(true);  // leaving changes nothing
  EXPECT_TRUE(gate->isTestPassed());
  // No frame runs between this signal and the checks, so the overlay must return and the request
  // must start within the signals themselves.
  world.SendApplicationFocus(true);
  EXPECT_TRUE(OverlayShown(gate));
  world.SendApplicationPause(false);  // the second signal of the same return
  ASSERT_EQ(http.requests().size(), 1u);
  http.Respond(200, R"({"isValidUser": false})");
  world.RunFrames(2);
  ASSERT_EQ(dialogs.open.size(), 1u);
  // The dialog is open now, so this signal must add neither a request nor a second dialog.
  world.SendApplicationFocus(true);
  world.RunFrames(2);
  EXPECT_EQ(http.requests().size(), 1u);
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(advertising.requests, 1);  // the identifier is asked once per run
}

TEST(VpnPackageListTest, LineEndsOfEitherKindSplitIntoNames) {
  // The last name ends in a carriage return with no line feed after it, and that is stripped too.
  EXPECT_EQ(VpnCheckerController::SplitPackageList("a.b\r\nc.d\ne.f\r"),
            (std::vector<std::string>{"a.b", "c.d", "e.f"}));
  // Empty lines are kept as empty names: two line feeds make three pieces, the last being the
  // empty text after the final one.
  EXPECT_EQ(VpnCheckerController::SplitPackageList("a.b\n\n"), (std::vector<std::string>{"a.b", "", ""}));
}

/// The real statistics server, vouching for one device from its allow-list.
class VpnGateServerTest : public VpnGateTest {
 protected:
  void SetUp() override {
    VpnGateTest::SetUp();
    // The temporary stream closes at the end of this statement, so the list is complete on disk
    // before the server starts with its path.
    std::ofstream(folder / "allow.txt") << "com.cannonfall.test " << kGaid << "\n";
    server = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--db", folder / "stats.db", "--allow-list", folder / "allow.txt"});
    UseServer(server->origin());
    Install("com.example.vpn");
  }
  /// Runs frames until the gate is no longer asking the server.
  void UntilAnswered(VpnCheckerController* gate) {
    // The server is a separate process and needs real time, hence the sleep. The sleeps add up to
    // at most 2000 times 5 ms, 10 seconds; after that the loop just ends and the caller's
    // expectations decide.
    for (int i = 0; i < 2000 && (gate->isRetrievingData || !gate->isDataRetrieved); ++i) {
      world.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One more frame lets the gate act on the result it has just received.
    world.Frame();
  }

  // Declared before the server, so the server object is destroyed before the folder holding its
  // database.
  TemporaryFolder folder;
  std::unique_ptr<ServerProcess> server;
  CurlHttpClient& http = world.AddSystem<CurlHttpClient>();
};

TEST_F(VpnGateServerTest, TheServerLetsInTheDeviceOnItsListAndNoOther) {
  VpnCheckerController* gate = StartedGate();
  UntilAnswered(gate);
  EXPECT_TRUE(gate->isTestPassed());
  EXPECT_TRUE(dialogs.shown.empty());

  // The identifier is not requested again on a re-test, so the test overwrites the gate's copy to
  // play a device missing from allow.txt.
  gate->_gaid = "another-device";
  world.SendApplicationFocus(true);
  UntilAnswered(gate);
  EXPECT_FALSE(gate->isTestPassed());
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(VpnGateServerTest, AServerThatIsGoneKeepsThePlayerOut) {
  // SetUp has already stored the origin, so the gate asks an address whose server has stopped.
  server->Stop();
  VpnCheckerController* gate = StartedGate();
  UntilAnswered(gate);
  EXPECT_FALSE(gate->isTestPassed());
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

}  // namespace

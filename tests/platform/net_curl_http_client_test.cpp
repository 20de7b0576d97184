// The desktop HTTP client against the real statistics server: answers arrive
// in frames, on the main thread; failures come back as answers, never as a
// frame that waits.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/net/blocking_http.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/request_canceller.h"
#include "platform/services/process_runner.h"
#include "support/temporary_folder.h"
#include "tools/server_process.h"
#include "support/loopback_listener.h"

namespace {

// A loopback port that takes connections and never answers.
class SilentListener {
 public:
  // Nobody accepts the connections, but the system completes them from the listen queue. A client
  // therefore connects and then waits for an answer, which tests the time-out and not a refusal.
  SilentListener() {
    fd_ = ListenOnLoopback(8, port_);
  }
  ~SilentListener() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class CurlHttpClientTest : public ::testing::Test {
 protected:
  CurlHttpClientTest() {
    HttpOptions options;  // generous: a loaded machine must not fail these tests
    // Small enough for a test to exceed with a 10000-character value, and ample for the other
    // answers.
    options.maxResponseBytes = 4096;
    http = &world.AddSystem<CurlHttpClient>(options);
  }
  // Runs frames until every request of every client has completed (bounded,
  // so a fault fails the test instead of hanging it).
  int FramesUntilDone(CurlHttpClient* other = nullptr) {
    int frames = 0;
    // At 2 ms or more a round, 20000 rounds last at least 40 s, which has to be longer than the
    // client's total time-out or the slow request would still be pending.
    for (; (http->pending() > 0 || (other && other->pending() > 0)) && frames < 20000; ++frames) {
      world.Frame();
      // Transfers take real time while frames do not wait for them; without the pause the rounds
      // could run out before a server has answered.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return frames;
  }

  // Declared before the world and so destroyed after it: the client is gone before the folder is.
  TemporaryFolder folder;
  World world;
  CurlHttpClient* http = nullptr;
};

TEST_F(CurlHttpClientTest, AnswersOkErrorStatusAndRefusalEachArriveInALaterFrame) {
  int closedPort = ServerProcess::ClosedPort(folder / "closed.db");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the server starts.
  std::ofstream(folder / "remote.json") << R"({"inter_delay": "45"})";
  ServerProcess server({"--db", folder / "stats.db", "--remote-config", folder / "remote.json"});

  // One slot per request, sized in advance, because the answers may arrive in any order.
  std::vector<HttpResponse> answers(4);
  std::vector<std::thread::id> threads;
  auto keep = [&](int slot) {
    // The slot is copied since this callback outlives the call that made it. The two lists are
    // held by reference and must live until the last answer is in.
    return [&, slot](const HttpResponse& response) {
      answers[slot] = response;
      threads.push_back(std::this_thread::get_id());
    };
  };
  http->Get(server.origin() + "/remote-config", keep(0));
  http->Get(server.origin() + "/no-such-page", keep(1));
  http->Get("http://127.0.0.1:" + std::to_string(closedPort) + "/games/summary", keep(2));
  http->Post(server.origin() + "/analytics", "{\"event\":\"a\"}\n", "application/x-ndjson", keep(3));
  EXPECT_EQ(http->pending(), 4);
  EXPECT_TRUE(threads.empty());  // nothing answers inside the call

  FramesUntilDone();
  EXPECT_EQ(http->pending(), 0);
  EXPECT_EQ(answers[0].status, 200);
  // The file has a space after the colon and the answer has none: the server writes the JSON anew.
  EXPECT_EQ(answers[0].body, R"({"inter_delay":"45"})");
  EXPECT_TRUE(answers[0].ok());
  EXPECT_EQ(answers[1].status, 404);
  EXPECT_FALSE(answers[1].ok());
  // Status 0 means that no HTTP answer was received; the reason is in the error text.
  EXPECT_EQ(answers[2].status, 0);
  EXPECT_FALSE(answers[2].error.empty());
  EXPECT_EQ(answers[3].status, 200);
  for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(CurlHttpClientTest, AServerSlowerThanTheTimeOutOrTooLargeAnAnswerEndsAsAnError) {
  SilentListener silent;
  std::ofstream(folder / "remote.json") << "{\"big\": \"" << std::string(10000, 'x') << "\"}";
  ServerProcess server({"--db", folder / "stats.db", "--remote-config", folder / "remote.json"});
  HttpResponse slow, big;
  http->Get("http://127.0.0.1:" + std::to_string(silent.port()) + "/",
            [&](const HttpResponse& r) { slow = r; });
  http->Get(server.origin() + "/remote-config", [&](const HttpResponse& r) { big = r; });
  FramesUntilDone();
  EXPECT_EQ(slow.status, 0);
  EXPECT_NE(slow.error.find("timed out"), std::string::npos) << slow.error << " / " << slow.status;
  // An answer over the limit counts as a failure with status 0, even though the server did send
  // one.
  EXPECT_EQ(big.status, 0);
  EXPECT_NE(big.error.find("larger than 4096 bytes"), std::string::npos) << big.error;
}

TEST_F(CurlHttpClientTest, ARequestStartedByACallbackAndOneLeftUnfinishedAreBothSafe) {
  ServerProcess server({"--db", folder / "stats.db"});
  std::vector<int> statuses;
  http->Get(server.origin() + "/games/summary", [&](const HttpResponse& first) {
    statuses.push_back(first.status);
    // This request is added while an answer is being delivered. It counts as pending, so the
    // frames go on until it is answered too.
    http->Get(server.origin() + "/games/summary",
              [&](const HttpResponse& second) { statuses.push_back(second.status); });
  });
  FramesUntilDone();
  EXPECT_EQ(statuses, (std::vector<int>{200, 200}));
  SilentListener silent;
  // The listener is a local and closes before the fixture's world goes, but no frame runs in
  // between that could deliver the broken connection.
  http->Get("http://127.0.0.1:" + std::to_string(silent.port()) + "/", [](const HttpResponse&) { FAIL(); });
  world.Frame();
  // The World and its client go with the request in flight: it is dropped unanswered.
}

TEST_F(CurlHttpClientTest, AnHttpsServerWhoseCertificateNobodyVouchesForIsRefused) {
  ProcessOptions makeCertificate;
  makeCertificate.program = "openssl";
  // The key is left without a passphrase (-nodes), so the server below can start without asking
  // for one.
  makeCertificate.arguments = {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                               "-keyout", folder / "key.pem", "-out", folder / "cert.pem"};
  makeCertificate.silent = true;
  ASSERT_EQ(ProcessRunner::Run(makeCertificate).exitCode, 0);
  // Port 0 lets the system choose a free port, which must then be read from the output. With -www
  // the server answers HTTP requests, so an accepted certificate would show as a real status.
  ChildProcess tls("openssl", {"s_server", "-accept", "127.0.0.1:0", "-cert", folder / "cert.pem", "-key",
                               folder / "key.pem", "-www"});
  std::string line;  // "ACCEPT 127.0.0.1:PORT" once it listens
  // Other lines may come first; rfind with position 0 matches only at the start of a line.
  for (int i = 0; i < 20 && line.rfind("ACCEPT ", 0) != 0; ++i) line = tls.ReadLine();
  ASSERT_EQ(line.rfind("ACCEPT ", 0), 0u) << line;
  int port = std::stoi(line.substr(line.rfind(':') + 1));

  HttpResponse answer;
  http->Get("https://127.0.0.1:" + std::to_string(port) + "/", [&](const HttpResponse& r) { answer = r; });
  FramesUntilDone();
  EXPECT_EQ(answer.status, 0);  // a self-signed certificate is not taken
  EXPECT_NE(answer.error.find("certificate"), std::string::npos) << answer.error;
}

// A blocking request on a worker, waiting on a server that took the
// connection and never answers, ends as soon as it is cancelled (the game
// quitting), not when its time-out runs out; later requests end at once.
TEST(BlockingHttpCancel, ARequestWaitingOnASilentServerEndsWhenCancelled) {
  struct Case {
    const char* what;
    HttpResponse (*run)(const BlockingHttp& http, const std::string& url, const std::string& file);
  };
  const Case cases[] = {
      {"GET", [](const BlockingHttp& http, const std::string& url, const std::string&) { return http.Get(url); }},
      {"POST",
       [](const BlockingHttp& http, const std::string& url, const std::string&) {
         return http.Post(url, "{\"n\":1}\n", "application/x-ndjson");
       }},
      {"download",
       [](const BlockingHttp& http, const std::string& url, const std::string& file) {
         return http.SaveToFile(url, file);
       }},
  };
  TemporaryFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int port = 0;
    const int listener = ListenOnLoopback(8, port);
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/remote-config";
    const std::string file = folder / "download.txt";
    HttpOptions options;
    options.connectTimeoutMs = 5000;
    options.totalTimeoutMs = 5000;  // a request that is not cancelled ends as "timed out"
    auto canceller = std::make_shared<RequestCanceller>();
    const BlockingHttp http(options, canceller);
    HttpResponse response;
    std::thread worker([&] { response = c.run(http, url, file); });
    const int connection = accept(listener, nullptr, nullptr);  // the request is now in flight
    canceller->CancelAll();
    worker.join();
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.error, "cancelled");
    EXPECT_EQ(c.run(http, url, file).error, "cancelled");
    EXPECT_FALSE(std::filesystem::exists(file));
    close(connection);
    close(listener);
  }
}

// The game's answers are small: one larger than the limit (256 KiB unless
// the setting says otherwise) is refused, not read into memory whole.
TEST(HttpOptions, AnswersAreLimitedTo256KiBUnlessTheSettingSaysOtherwise) {
  EXPECT_EQ(HttpOptions::FromSettings(Settings()).maxResponseBytes, 256 * 1024);
  Settings larger;
  larger.Set("httpMaxResponseBytes", int64_t{1 << 20});
  EXPECT_EQ(HttpOptions::FromSettings(larger).maxResponseBytes, 1 << 20);

  TemporaryFolder folder;
  std::ofstream(folder / "remote.json") << "{\"big\": \"" << std::string(300 * 1024, 'x') << "\"}";
  ServerProcess server({"--db", folder / "stats.db", "--remote-config", folder / "remote.json"});
  const HttpResponse refused = BlockingHttp(HttpOptions::FromSettings(Settings())).Get(server.origin() + "/remote-config");
  EXPECT_EQ(refused.status, 0);
  EXPECT_NE(refused.error.find("larger than 262144 bytes"), std::string::npos) << refused.error;
  EXPECT_TRUE(BlockingHttp(HttpOptions::FromSettings(larger)).Get(server.origin() + "/remote-config").ok());
}

TEST(HttpOptions, LimitsComeFromTheSettingsAndNonsenseKeepsTheDefault) {
  Settings settings;
  settings.Set("httpConnectTimeoutSeconds", 2.5);
  // A limit may also come as text. This one parses as a number but is negative, so the default
  // stays, while the 0 below is a valid limit.
  settings.Set("httpTimeoutSeconds", std::string("-1"));
  settings.Set("httpMaxRedirects", int64_t{0});
  HttpOptions options = HttpOptions::FromSettings(settings);
  EXPECT_EQ(options.connectTimeoutMs, 2500);
  EXPECT_EQ(options.totalTimeoutMs, HttpOptions{}.totalTimeoutMs);
  EXPECT_EQ(options.maxRedirects, 0);
  EXPECT_EQ(options.maxResponseBytes, HttpOptions{}.maxResponseBytes);
}

}  // namespace

// Blocking downloads against the real statistics server on the loopback.
#include "kit/network_manager.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "support/temporary_folder.h"
#include "tools/server_process.h"
#include "support/loopback_listener.h"
#include "support/file_text.h"

namespace {

using WexaKit::NetworkError;
using WexaKit::NetworkManager;

// Exercises the blocking download calls, mostly against a real server process that each test
// starts in its own temporary folder. A call either returns the body or raises a NetworkError
// whose status tells an HTTP error from a connection that never gave an answer. The user agent
// test uses a small one-request socket server instead, because it has to see the raw request.
class NetworkManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder / "remote.json") << R"({"inter_delay": "45"})";
    server = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--db", folder / "stats.db", "--remote-config", folder / "remote.json"});
  }
  TemporaryFolder folder;
  std::unique_ptr<ServerProcess> server;
};

TEST_F(NetworkManagerTest, GetWWWAnswersTheBodyAndRaisesErrorStatusesAndRefusals) {
  // The staged JSON has a space after the colon and the answer has none, so the server sends the
  // configuration in compact form.
  EXPECT_EQ(NetworkManager::GetWWW(server->origin() + "/remote-config"), R"({"inter_delay":"45"})");
  try {
    NetworkManager::GetWWW(server->origin() + "/no-such-page");
    FAIL() << "a 404 must raise";
  } catch (const NetworkError& error) {
    EXPECT_EQ(error.status(), 404);
  }
  int closed = ServerProcess::ClosedPort(folder / "closed.db");
  try {
    NetworkManager::GetWWW("http://127.0.0.1:" + std::to_string(closed) + "/remote-config");
    FAIL() << "a refused connection must raise";
  } catch (const NetworkError& error) {
    // Status 0 marks a failure without any HTTP answer, as opposed to the 404 above.
    EXPECT_EQ(error.status(), 0);
    EXPECT_NE(std::string(error.what()).find("request failed"), std::string::npos);
  }
}

TEST_F(NetworkManagerTest, SaveLinkToFileLeavesExactlyTheBodyOverALongerFileAndNothingOnFailure) {
  std::string path = folder / "saved.json";
  // 5000 characters against a body of 20: leftovers of the old content would show in the
  // comparison below.
  std::ofstream(path) << std::string(5000, '#');
  // Group read without any access for others is an unusual mix, so permissions taken from a newly
  // created file would be likely to differ.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  NetworkManager::SaveLinkToFile(server->origin() + "/remote-config", path);
  EXPECT_EQ(ReadFile(path), R"({"inter_delay":"45"})");
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);  // the file keeps its permissions

  EXPECT_THROW(NetworkManager::SaveLinkToFile(server->origin() + "/no-such-page", path), NetworkError);
  EXPECT_EQ(ReadFile(path), R"({"inter_delay":"45"})");  // the old file stays whole
  // A target folder that does not exist raises the same error type as a failed request, so callers
  // need only one handler.
  EXPECT_THROW(NetworkManager::SaveLinkToFile(server->origin() + "/remote-config", folder / "no-dir/x.json"),
               NetworkError);
  // No temporary file is left beside it.
  int files = 0;
  // Counts names that begin with "saved.json", which covers the file itself and anything with a
  // suffix added to its name. One match means only the file remains.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    files += entry.path().filename().string().rfind("saved.json", 0) == 0;
  EXPECT_EQ(files, 1);
}

// Answers one request on a loopback port with "ok" and keeps what was asked.
class OneShotServer {
 public:
  OneShotServer() {
    // The port is known before the thread starts, so url() can be used as soon as the constructor
    // returns.
    fd_ = ListenOnLoopback(1, port_);
    // Started in the constructor body, when request_ and the other members already exist for the
    // thread to use.
    thread_ = std::thread([this] {
      int client = accept(fd_, nullptr, nullptr);
      char buffer[4096];
      // The head may arrive in several pieces, so reading goes on until the blank line that ends
      // it.
      while (request_.find("\r\n\r\n") == std::string::npos) {
        ssize_t got = read(client, buffer, sizeof buffer);
        // Covers a closed connection and also a failed accept, where client is -1. The write and
        // close that follow then fail without effect.
        if (got <= 0) break;
        request_.append(buffer, got);
      }
      // The array includes the terminating zero, so one byte less is sent, and Content-Length
      // counts just the two letters of "ok".
      const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      (void)!write(client, answer, sizeof answer - 1);
      close(client);
    });
  }
  ~OneShotServer() {
    shutdown(fd_, SHUT_RDWR);  // ends a wait for a request that never came
    // request() may already have joined the thread, and joining it a second time would throw.
    if (thread_.joinable()) thread_.join();
    close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/page"; }
  /// The request's head; call after the answer arrived.
  const std::string& request() {
    // Waiting for the thread to end means request_ is no longer being written when the reference
    // is handed out.
    thread_.join();
    return request_;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::string request_;
};

TEST(NetworkManager, RequestsCarryTheDesktopBrowserUserAgent) {
  OneShotServer server;
  EXPECT_EQ(NetworkManager::GetWWW(server.url()), "ok");
  // Matching from one line end to the next requires the whole header value, with nothing added
  // before or after it.
  EXPECT_NE(server.request().find("\r\nUser-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 "
                                  "(KHTML, like Gecko) Chrome/60.0.3112.113 Safari/537.36\r\n"),
            std::string::npos)
      << server.request();
}

}  // namespace

// Clients that send a byte a second, on real sockets: they may not keep the
// statistics server from answering everyone else.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tools/server_process.h"

namespace {

// A connection to the server on the loopback, made from `source` (any
// 127.x.y.z address is this machine), so that it counts as another client.
int ConnectFrom(const char* source, int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source, &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sends the next byte of a request to every connection, once a second, until stopped.
class Trickle {
 public:
  explicit Trickle(const std::vector<int>& sockets) : sockets_(sockets) {
    sender_ = std::thread([this] {
      const std::string request = "GET /games/summary HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
      for (size_t next = 0; !stop_; next = (next + 1) % request.size()) {
        for (int fd : sockets_) send(fd, &request[next], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        ++sent_;
        for (int tenth = 0; tenth < 10 && !stop_; ++tenth) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  ~Trickle() {
    stop_ = true;
    sender_.join();
  }
  int bytesSent() const { return sent_; }

 private:
  std::vector<int> sockets_;
  std::atomic<bool> stop_{false};
  std::atomic<int> sent_{0};
  std::thread sender_;
};

enum class Seen { Nothing, Answered503, Closed };

// What the server has done to `fd` so far, without waiting.
Seen WhatCameBack(int fd) {
  char buffer[256];
  ssize_t got = recv(fd, buffer, sizeof buffer - 1, MSG_DONTWAIT | MSG_PEEK);
  if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? Seen::Nothing : Seen::Closed;
  if (got == 0) return Seen::Closed;
  return std::string(buffer, got).rfind("HTTP/1.1 503", 0) == 0 ? Seen::Answered503 : Seen::Closed;
}

TEST(StatsServerSlowClients, SixtyTricklingConnectionsLeaveOrdinaryRequestsAnswered) {
  TemporaryFolder folder;
  // A long request time-out: here the per-client cap alone must keep workers free.
  ServerProcess server({"--db", folder / "stats.db", "--max-client-connections", "16", "--request-timeout", "600"});
  std::vector<int> slow;
  for (int i = 0; i < 60; ++i) {
    int fd = ConnectFrom("127.0.0.2", server.port());
    ASSERT_GE(fd, 0) << "connection " << i;
    slow.push_back(fd);
  }
  Trickle trickle(slow);
  while (trickle.bytesSent() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(50));

  // An ordinary request is answered while the slow ones are still sending;
  // the client's time-out is generous, the server's answer is not late.
  httplib::Client client(server.origin());
  client.set_connection_timeout(std::chrono::seconds(20));
  client.set_read_timeout(std::chrono::seconds(20));
  auto stored = client.Get("/games/progress?game_id=g&gaid=p&score=1&is_new_record=True");
  ASSERT_TRUE(stored) << "no answer while 60 slow connections were open";
  EXPECT_EQ(stored->status, 200);

  // The client's connections past the cap were answered 503 and closed; the
  // others are still held, their requests unfinished.
  int answered503 = 0;
  int held = 0;
  for (int wait = 0; wait < 200 && answered503 < 44; ++wait) {
    answered503 = 0;
    for (int fd : slow) answered503 += WhatCameBack(fd) == Seen::Answered503;
    if (answered503 < 44) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  for (int fd : slow) held += WhatCameBack(fd) == Seen::Nothing;
  EXPECT_EQ(answered503, 44);
  EXPECT_EQ(held, 16);

  // A stop is not held up by requests still arriving.
  EXPECT_EQ(server.StopWithin(std::chrono::seconds(30)), 0);
  for (int fd : slow) close(fd);
}

TEST(StatsServerSlowClients, ARequestThatTricklesPastTheTimeOutIsCutOff) {
  TemporaryFolder folder;
  ServerProcess server({"--db", folder / "stats.db", "--request-timeout", "1"});
  int fd = ConnectFrom("127.0.0.1", server.port());
  ASSERT_GE(fd, 0);
  {
    // A byte a second never lets a per-read time-out fire; the request's
    // own time-out ends it. The wait is generous: the fault is a connection held for ever.
    Trickle trickle({fd});
    pollfd entry{fd, POLLIN, 0};
    ASSERT_EQ(poll(&entry, 1, 30000), 1) << "the connection was still held after 30 s";
    EXPECT_EQ(WhatCameBack(fd), Seen::Closed);
    EXPECT_LT(trickle.bytesSent(), 30);
  }
  close(fd);
}

// The server reads ahead of the request it answers: requests that come in
// one packet, bodies among them, are each answered at once on the kept-alive
// connection, none left waiting behind the one read.
TEST(StatsServerSlowClients, RequestsSentTogetherAreEachAnsweredAtOnce) {
  TemporaryFolder folder;
  ServerProcess server({"--db", folder / "stats.db"});
  int fd = ConnectFrom("127.0.0.1", server.port());
  ASSERT_GE(fd, 0);
  const std::string event = R"({"name":"rate_dialog_show"})" "\n";
  const std::string together =
      "GET /games/progress?game_id=g&gaid=p&score=1&is_new_record=True HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
      "POST /analytics HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: " +
      std::to_string(event.size()) + "\r\n\r\n" + event +
      "GET /games/progress?game_id=g&gaid=p&score=2&is_new_record=True HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
      "GET /games/summary HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  ASSERT_EQ(send(fd, together.data(), together.size(), MSG_NOSIGNAL), static_cast<ssize_t>(together.size()));

  // Everything arrives well inside the kept connection's one idle second
  // (the fault: the requests behind the first wait for it, then are lost).
  std::string answers;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
  while (answers.find("\"analytics_events\":1") == std::string::npos && std::chrono::steady_clock::now() < until) {
    pollfd entry{fd, POLLIN, 0};
    if (poll(&entry, 1, 50) != 1) continue;
    char buffer[4096];
    ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answers.append(buffer, got);
  }
  close(fd);
  size_t answered = 0;
  for (size_t at = answers.find("HTTP/1.1 200"); at != std::string::npos; at = answers.find("HTTP/1.1 200", at + 1))
    ++answered;
  EXPECT_EQ(answered, 4u) << answers;
  const std::string summary = answers.substr(answers.rfind("\r\n\r\n") + 4);
  EXPECT_EQ(nlohmann::json::parse(summary),
            nlohmann::json::parse(R"({"reports":2,"players":1,"max_level":2,"levels":{"1":1,"2":1},"analytics_events":1})"))
      << answers;
}

}  // namespace

#pragma once
// GuardedServer: the HTTP library's server with the connection handling
// taken over, so that slow or greedy clients cannot stop it answering:
// - each client address holds at most `perClient` connections at once; one
//   more is answered 503 and closed at once;
// - a request must arrive whole within `requestTimeout` of its first byte
//   (a client that trickles bytes is cut off);
// - there are more workers than one client may hold;
// - the port is taken exclusively (no SO_REUSEPORT: a second server on the
//   same port fails instead of sharing it);
// - with a TlsContext every connection speaks https.

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "client_connection_cap.h"

class DeadlineStream;
class TlsContext;

struct ConnectionLimits {
  size_t perClient = 16;
  std::chrono::milliseconds requestTimeout{10000};
  /// Workers answering requests; raised to perClient + kSpareWorkers when lower.
  size_t workers = 0;
  static constexpr size_t kSpareWorkers = 16;
};

class GuardedServer : public httplib::Server {
 public:
  /// `tls` may be null (plain http); it must outlive the server.
  explicit GuardedServer(const ConnectionLimits& limits, const TlsContext* tls = nullptr);

  /// Binds `host`:`port` (0: any free port) with room for bursts of new
  /// connections; answers the port, or -1 with errno set.
  int Bind(const std::string& host, int port);

 private:
  bool process_and_close_socket(socket_t sock) override;
  // Completes the TLS handshake within the request time-out.
  bool Handshake(DeadlineStream& stream, SSL* tls);
  // Serves the requests of one connection (kept alive up to the library's
  // limits) on `stream`.
  void Serve(DeadlineStream& stream);
  bool Stopping() const;

  ConnectionLimits limits_;
  const TlsContext* tls_;
  ClientConnectionCap cap_;
};

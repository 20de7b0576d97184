#include "guarded_server.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include "deadline_stream.h"
#include "tls_context.h"

namespace {

constexpr char kTooManyConnections[] =
    "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Type: application/json\r\n"
    "Content-Length: 47\r\n\r\n{\"error\": \"too many connections from this host\"}";

// Takes the port for this process alone; SO_REUSEADDR only lets a restarted
// server take it while old connections linger.
void ExclusivePort(socket_t sock) {
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace

GuardedServer::GuardedServer(const ConnectionLimits& limits, const TlsContext* tls)
    : limits_(limits), tls_(tls), cap_(limits.perClient) {
  size_t workers = std::max<size_t>(limits_.workers, limits_.perClient + ConnectionLimits::kSpareWorkers);
  new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
  set_socket_options(ExclusivePort);
}

int GuardedServer::Bind(const std::string& host, int port) {
  if (port == 0) {
    port = bind_to_any_port(host);
    if (port < 0) return -1;
  } else if (!bind_to_port(host, port)) {
    return -1;
  }
  // The library listens with a backlog of 5: a burst of clients connecting
  // at once would see their connections dropped and retried a second later.
  if (::listen(svr_sock_, SOMAXCONN) != 0) return -1;
  return port;
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  SSL* tls = nullptr;
  if (tls_ != nullptr) {
    tls = SSL_new(tls_->get());
    if (tls == nullptr || SSL_set_fd(tls, sock) != 1) {
      SSL_free(tls);
      close(sock);
      return false;
    }
  }
  DeadlineStream stream(sock, tls, [this] { return Stopping(); });
  if (cap_.TryTake(stream.remoteAddress())) {
    if (tls == nullptr || Handshake(stream, tls)) Serve(stream);
    cap_.Give(stream.remoteAddress());
  } else if (tls == nullptr) {
    stream.write(kTooManyConnections, sizeof kTooManyConnections - 1);
  }
  if (tls != nullptr) {
    SSL_shutdown(tls);  // best effort: the client may be gone
    SSL_free(tls);
  }
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return true;
}

bool GuardedServer::Handshake(DeadlineStream& stream, SSL* tls) {
  auto deadline = DeadlineStream::Clock::now() + limits_.requestTimeout;
  for (;;) {
    int done = SSL_accept(tls);
    if (done == 1) return true;
    int error = SSL_get_error(tls, done);
    short waitFor = error == SSL_ERROR_WANT_READ ? POLLIN : error == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
    if (waitFor == 0 || !stream.WaitFor(waitFor, deadline)) {
      ERR_clear_error();
      return false;
    }
  }
}

// stop() closes the listening socket at once, while the library reports
// "running" until every worker has ended: waiting on that would never end.
bool GuardedServer::Stopping() const { return svr_sock_ == INVALID_SOCKET; }

void GuardedServer::Serve(DeadlineStream& stream) {
  using Clock = DeadlineStream::Clock;
  for (size_t left = keep_alive_max_count_; left > 0 && !Stopping(); --left) {
    bool first = left == keep_alive_max_count_;
    // A kept-alive connection waits a while for its next request.
    if (!first && !stream.HasBuffered() &&
        !stream.WaitFor(POLLIN, Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_)))
      return;
    stream.SetDeadline(Clock::now() + limits_.requestTimeout);
    bool closeConnection = left == 1 || Stopping();
    bool connectionClosed = false;
    if (!process_request(stream, closeConnection, connectionClosed, {})) return;
    if (connectionClosed) return;
  }
}

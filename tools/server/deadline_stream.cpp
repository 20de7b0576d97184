/*
 * Gives the HTTP server a stream over a plain or TLS socket whose waits are bounded. The socket is
 * non-blocking: each transfer is tried first, and only when it cannot proceed does WaitFor poll,
 * until the time runs out or the server stops. Reads share one deadline, while each write gets its
 * own timeout. Small reads are served from a buffer.
 */
#include "deadline_stream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace {

// The numeric address and port of a socket's end.
void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
  // Stays empty, with the port untouched, for any other address family.
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

// How long one poll waits at most, so that a stopping server is noticed.
constexpr std::chrono::milliseconds kPollSlice{200};

}  // namespace

DeadlineStream::DeadlineStream(int socket, SSL* tls, std::function<bool()> stopping)
    : socket_(socket), tls_(tls), stopping_(std::move(stopping)) {
  fcntl(socket_, F_SETFL, fcntl(socket_, F_GETFL) | O_NONBLOCK);
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    AddressOf(address, remoteAddress_, remotePort_);
  length = sizeof address;
  if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    AddressOf(address, localAddress_, localPort_);
}

// False when the time is up, the server is stopping or poll fails. Time is checked before polling,
// so a passed deadline gives false even if data is waiting.
bool DeadlineStream::WaitFor(short events, Clock::time_point until) const {
  for (;;) {
    auto now = Clock::now();
    if (now >= until || (stopping_ && stopping_())) return false;
    // The cast rounds down, so 0.4 ms left would become a poll of zero and a busy loop; the extra
    // millisecond prevents that.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now) + std::chrono::milliseconds(1);
    pollfd entry{socket_, events, 0};
    int ready = poll(&entry, 1, static_cast<int>(std::min(left, kPollSlice).count()));
    if (ready > 0) return true;  // ready, or an error that the next call reports
    if (ready < 0 && errno != EINTR) return false;
  }
}

// Bytes already buffered here or decrypted inside OpenSSL no longer show on the socket, so poll
// alone could wait for data that has already come.
bool DeadlineStream::is_readable() const {
  if (HasBuffered()) return true;
  if (tls_ != nullptr && SSL_pending(tls_) > 0) return true;
  return WaitFor(POLLIN, deadline_);
}

bool DeadlineStream::is_writable() const { return WaitFor(POLLOUT, Clock::now() + kWriteTimeout); }

ssize_t DeadlineStream::read(char* ptr, size_t size) {
  // The buffer is refilled only once it is used up. A call may return fewer bytes than asked for:
  // with 10 left and 100 wanted it gives 10.
  if (bufferStart_ == bufferEnd_) {
    if (size >= buffer_.size()) return ReadSome(ptr, size);  // a large body needs no copy
    ssize_t got = ReadSome(buffer_.data(), buffer_.size());
    if (got <= 0) return got;
    bufferStart_ = 0;
    bufferEnd_ = static_cast<size_t>(got);
  }
  const size_t count = std::min(size, bufferEnd_ - bufferStart_);
  std::copy_n(buffer_.data() + bufferStart_, count, ptr);
  bufferStart_ += count;
  return static_cast<ssize_t>(count);
}

// Returns the bytes read, 0 when the peer has closed, or -1 on an error or when the wait ends.
ssize_t DeadlineStream::ReadSome(char* ptr, size_t size) {
  for (;;) {
    short waitFor = POLLIN;
    if (tls_ != nullptr) {
      int got = SSL_read(tls_, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
      if (got > 0) return got;
      int error = SSL_get_error(tls_, got);
      if (error == SSL_ERROR_ZERO_RETURN) return 0;
      // TLS may need to send before it can read on, so the wait follows what OpenSSL asks for, not
      // the direction of the call.
      if (error == SSL_ERROR_WANT_WRITE)
        waitFor = POLLOUT;
      else if (error != SSL_ERROR_WANT_READ)
        return -1;
    } else {
      ssize_t got = recv(socket_, ptr, size, 0);
      if (got >= 0) return got;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    }
    if (!WaitFor(waitFor, deadline_)) return -1;
  }
}

// May send only part of the data and returns how much. The time limit is set once, so retries
// within the call do not extend it.
ssize_t DeadlineStream::write(const char* ptr, size_t size) {
  auto until = Clock::now() + kWriteTimeout;
  for (;;) {
    short waitFor = POLLOUT;
    if (tls_ != nullptr) {
      int put = SSL_write(tls_, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
      if (put > 0) return put;
      int error = SSL_get_error(tls_, put);
      if (error == SSL_ERROR_WANT_READ)
        waitFor = POLLIN;
      else if (error != SSL_ERROR_WANT_WRITE)
        return -1;
    } else {
      // MSG_NOSIGNAL makes a closed peer an error here instead of a SIGPIPE, which would by
      // default end the process.
      ssize_t put = send(socket_, ptr, size, MSG_NOSIGNAL);
      if (put >= 0) return put;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    }
    if (!WaitFor(waitFor, until)) return -1;
  }
}

void DeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  ip = remoteAddress_;
  port = remotePort_;
}

void DeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const {
  ip = localAddress_;
  port = localPort_;
}

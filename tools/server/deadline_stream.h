#pragma once
// DeadlineStream: one accepted connection, plain or TLS, as the HTTP library
// reads and writes it, with a deadline: a request that has not fully arrived
// by then fails, however slowly its bytes keep coming. A read timeout alone
// would let a client sending a byte a second hold a worker for ever.
//
// The socket is non-blocking; every wait is a poll that also ends when the
// server stops. Reads go through a buffer of its own: the HTTP library reads
// a request's line and headers a byte at a time, which would otherwise be
// one system call per byte.

#include <httplib.h>
#include <openssl/ssl.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>

class DeadlineStream : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;
  /// Longest a single write may wait for the client to take bytes.
  static constexpr std::chrono::seconds kWriteTimeout{5};

  /// `tls` is null for plain HTTP; `stopping` is asked between short waits.
  DeadlineStream(int socket, SSL* tls, std::function<bool()> stopping);

  /// Reads fail once `deadline` has passed.
  void SetDeadline(Clock::time_point deadline) { deadline_ = deadline; }
  /// Waits until the socket is ready for `events` (POLLIN, POLLOUT) or
  /// `until` passes or the server stops; true when it is ready.
  bool WaitFor(short events, Clock::time_point until) const;
  /// True when bytes already read wait in the buffer (a request sent
  /// right behind the last one).
  bool HasBuffered() const { return bufferStart_ < bufferEnd_; }
  const std::string& remoteAddress() const { return remoteAddress_; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return socket_; }

 private:
  /// One read from the socket or the TLS session into `ptr`, waiting for
  /// bytes until the deadline.
  ssize_t ReadSome(char* ptr, size_t size);

  int socket_;
  SSL* tls_;
  std::function<bool()> stopping_;
  Clock::time_point deadline_ = Clock::time_point::max();
  std::string remoteAddress_;
  int remotePort_ = 0;
  std::string localAddress_;
  int localPort_ = 0;
  std::array<char, 4096> buffer_;
  size_t bufferStart_ = 0;  ///< the first byte not handed out yet
  size_t bufferEnd_ = 0;
};

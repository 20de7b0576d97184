#pragma once
// A listening socket on a free loopback port, for tests and benchmarks that
// play a server (one that answers once, fails, or never answers).

#include <netinet/in.h>
#include <sys/socket.h>

/// Opens a socket listening on 127.0.0.1 at a port the system picks; stores
/// that port in `port` and returns the socket (the caller closes it).
inline int ListenOnLoopback(int backlog, int& port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(fd, backlog);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  port = ntohs(address.sin_port);
  return fd;
}

#pragma once
// ClientConnectionCap: how many connections each client address may hold at
// once, so that one client trickling bytes cannot take every worker.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

class ClientConnectionCap {
 public:
  explicit ClientConnectionCap(size_t perClient) : perClient_(perClient) {}

  /// Takes one of `address`'s places; false when it holds them all.
  bool TryTake(const std::string& address);
  /// Gives back a place taken with TryTake.
  void Give(const std::string& address);
  size_t perClient() const { return perClient_; }

 private:
  size_t perClient_;
  std::mutex lock_;
  std::map<std::string, size_t> held_;
};

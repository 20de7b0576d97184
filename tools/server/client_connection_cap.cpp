/*
 * Counts open connections by address under one lock and drops entries that reach zero, so the map
 * holds only addresses with connections.
 */
#include "client_connection_cap.h"

bool ClientConnectionCap::TryTake(const std::string& address) {
  std::lock_guard guard(lock_);
  size_t& held = held_[address];
  if (held >= perClient_) {
    if (held == 0) held_.erase(address);
    return false;
  }
  ++held;
  return true;
}

void ClientConnectionCap::Give(const std::string& address) {
  std::lock_guard guard(lock_);
  auto found = held_.find(address);
  if (found == held_.end()) return;
  if (--found->second == 0) held_.erase(found);
}

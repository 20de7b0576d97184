/*
 * Sets the flag and edits the list under one mutex, so a Watch racing with CancelAll is either
 * listed before the wake pass or refused.
 */
#include "platform/net/watched_requests.h"

#include <algorithm>

void WatchedRequests::CancelAll(Wake wake) {
  std::lock_guard hold(lock_);
  cancelled_.store(true, std::memory_order_release);
  if (wake)
    for (void* request : watched_) wake(request);
}

bool WatchedRequests::Watch(void* request) {
  std::lock_guard hold(lock_);
  if (cancelled()) return false;
  watched_.push_back(request);
  return true;
}

void WatchedRequests::Unwatch(void* request) {
  std::lock_guard hold(lock_);
  watched_.erase(std::remove(watched_.begin(), watched_.end(), request), watched_.end());
}

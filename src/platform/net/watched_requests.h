#pragma once
// WatchedRequests: the running requests that one RequestCanceller may have
// to wake, and the flag that refuses later ones. Both builds keep this list
// the same way; only how a watched request is woken differs (curl on the
// desktop, nothing to wake in the browser). Thread-safe.

#include <atomic>
#include <mutex>
#include <vector>

class WatchedRequests {
 public:
  using Wake = void (*)(void* request);

  /// Sets the flag, then wakes each watched request with `wake` (if any).
  /// Under the lock, so no request leaves the list while it is woken.
  void CancelAll(Wake wake);
  bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }

  /// Adds a running request; false (and not added) when cancelled already.
  bool Watch(void* request);
  void Unwatch(void* request);

 private:
  std::atomic<bool> cancelled_{false};
  std::mutex lock_;
  std::vector<void*> watched_;
};

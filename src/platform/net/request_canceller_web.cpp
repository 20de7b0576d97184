// RequestCanceller in the browser: there are no blocking requests to wake
// (see blocking_http_web.cpp); cancelling only refuses later ones.

#include "platform/net/request_canceller.h"

#include <algorithm>

void RequestCanceller::CancelAll() {
  std::lock_guard hold(lock_);
  cancelled_.store(true, std::memory_order_release);
  watched_.clear();
}

bool RequestCanceller::Watch(void* multi) {
  std::lock_guard hold(lock_);
  if (cancelled()) return false;
  watched_.push_back(multi);
  return true;
}

void RequestCanceller::Unwatch(void* multi) {
  std::lock_guard hold(lock_);
  watched_.erase(std::remove(watched_.begin(), watched_.end(), multi), watched_.end());
}

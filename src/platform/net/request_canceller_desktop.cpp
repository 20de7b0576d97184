#include "platform/net/request_canceller.h"

#include <curl/curl.h>

#include <algorithm>

void RequestCanceller::CancelAll() {
  std::lock_guard hold(lock_);
  cancelled_.store(true, std::memory_order_release);
  // A request waiting in curl_multi_poll sees the flag as soon as it wakes.
  for (void* multi : watched_) curl_multi_wakeup(static_cast<CURLM*>(multi));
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

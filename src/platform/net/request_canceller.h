#pragma once
// RequestCanceller: lets one thread stop the blocking requests of others at
// once. The game quits while a worker may be waiting on a server that
// accepted the connection and never answers; without this the worker (and
// so the quit) would wait out the whole request time-out.
//
//   auto canceller = std::make_shared<RequestCanceller>();
//   BlockingHttp http(options, canceller);   // used on a worker
//   canceller->CancelAll();                  // at quit, from the main thread
//
// Every request of that BlockingHttp running then, or started later, ends
// at once with the error "cancelled". Thread-safe.

#include "platform/net/watched_requests.h"

class RequestCanceller {
 public:
  /// Ends the running requests and refuses later ones. Any thread.
  void CancelAll();
  bool cancelled() const { return watched_.cancelled(); }

  /// For the request loop (internal to src/platform/net): a curl multi
  /// handle to wake when cancelled. False when cancelled already.
  bool Watch(void* multi) { return watched_.Watch(multi); }
  void Unwatch(void* multi) { watched_.Unwatch(multi); }

 private:
  WatchedRequests watched_;
};

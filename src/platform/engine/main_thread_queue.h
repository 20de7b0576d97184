#pragma once
// MainThreadQueue: the one way a worker thread hands work to the main
// thread. Any thread may Post; the World drains the queue once a frame, on
// the main thread, right after the systems' BeginFrame (stage 1 of the
// frame order in world.h), so posted work sees a frame that has begun and
// runs before any Start or Update of that frame.
//
// The lock is re-entrant: work run by a drain may post more work from the
// main thread, and the same drain runs it before returning. If a piece of
// work throws, the drain stops there, the error goes on to the caller and
// what is still queued stays for the next drain.
//
// Workers keep a std::shared_ptr to the queue (World::mainThreadQueue()), so
// a completion that arrives after its World is gone posts into a queue that
// nobody drains any more instead of into freed memory.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

class MainThreadQueue {
 public:
  using Work = std::function<void()>;

  /// Appends `work`; safe from any thread.
  void Post(Work work);
  /// Runs queued work in the order posted until the queue is empty. Main
  /// thread only.
  void Drain();
  /// How much work waits; safe from any thread.
  std::size_t size() const;

 private:
  mutable std::recursive_mutex lock_;
  std::deque<Work> queue_;
};

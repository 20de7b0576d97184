#include "platform/engine/main_thread_queue.h"

#include <utility>

void MainThreadQueue::Post(Work work) {
  if (!work) return;
  std::lock_guard guard(lock_);
  queue_.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  std::lock_guard guard(lock_);
  while (!queue_.empty()) {
    // Taken off before it runs, so work that throws is not run again and
    // work it posts lands behind what was already waiting.
    Work work = std::move(queue_.front());
    queue_.pop_front();
    work();
  }
}

std::size_t MainThreadQueue::size() const {
  std::lock_guard guard(lock_);
  return queue_.size();
}

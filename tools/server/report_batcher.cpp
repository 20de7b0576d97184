/*
 * Makes whichever caller finds no write in progress the writer for the queue, while the others
 * sleep on written_. lock_ guards the queue and writing_ but is released during the write, so more
 * reports can gather. Callers leave once their own entry is done.
 */
#include "report_batcher.h"

#include <algorithm>

void ReportBatcher::Add(const ProgressReport& report, const std::string& receivedAt) {
  Pending mine{{&report, &receivedAt}, false, nullptr};
  std::unique_lock guard(lock_);
  waiting_.push_back(&mine);
  while (!mine.done) {
    if (writing_) {
      written_.wait(guard);
      continue;
    }
    // No one is writing: this caller writes what waits, its own report among it.
    writing_ = true;
    // Oldest first: of 300 waiting, 256 go now and 44 stay for the next round.
    const size_t count = std::min(waiting_.size(), kMaxBatch);
    std::vector<Pending*> batch(waiting_.begin(), waiting_.begin() + count);
    waiting_.erase(waiting_.begin(), waiting_.begin() + count);
    guard.unlock();
    Write(batch);
    guard.lock();
    for (Pending* pending : batch) pending->done = true;
    writing_ = false;
    written_.notify_all();
  }
  if (mine.error) std::rethrow_exception(mine.error);
}

void ReportBatcher::Write(const std::vector<Pending*>& batch) {
  std::vector<Item> items;
  for (Pending* pending : batch) items.push_back(pending->item);
  try {
    write_(items);
    return;
  } catch (...) {
    // A lone report has nothing to be separated from, so its error is final.
    if (batch.size() == 1) {
      batch[0]->error = std::current_exception();
      return;
    }
  }
  for (Pending* pending : batch) {
    try {
      write_({pending->item});
    } catch (...) {
      pending->error = std::current_exception();
    }
  }
}

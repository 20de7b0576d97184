/*
 * Shares the bands of one job between helper threads and the caller. RunBands publishes the job
 * under the mutex, wakes the helpers, takes bands itself through TakeBands and waits until
 * unfinished_ reaches zero. The shared job state is only touched with mutex_ held.
 */
#include "platform/render/raster_workers.h"

RasterWorkers::RasterWorkers(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

RasterWorkers::~RasterWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void RasterWorkers::RunBands(int bands, BandCall call, void* context) {
  if (bands <= 0) return;
  if (threads_.empty() || bands == 1) {
    for (int band = 0; band < bands; ++band) call(context, band);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    call_ = call;
    context_ = context;
    bands_ = bands;
    nextBand_ = 0;
    unfinished_ = bands;
    // A new number tells each helper there is work it has not seen, so helpers that are done sleep
    // instead of spinning.
    ++generation_;
  }
  wake_.notify_all();
  TakeBands();
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return unfinished_ == 0; });
  call_ = nullptr;
}

void RasterWorkers::TakeBands() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (call_ && nextBand_ < bands_) {
    const int band = nextBand_++;
    const BandCall call = call_;
    void* const context = context_;
    // Unlocked while drawing so that other threads can take bands meanwhile.
    lock.unlock();
    call(context, band);
    lock.lock();
    if (--unfinished_ == 0) done_.notify_one();
  }
}

void RasterWorkers::Work() {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    TakeBands();
  }
}

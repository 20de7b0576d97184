#pragma once
// RasterWorkers: a few threads that draw horizontal bands of one frame side
// by side. Run(bands, job) calls job(band) once for every band 0..bands-1,
// band 0 on the calling thread, and returns when all are done; the job
// must only touch its own band's rows. The threads sleep between frames.
//
// Owned by a SoftwareRasterizer; Run is called from one thread at a time.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class RasterWorkers {
 public:
  /// `threads` helpers besides the caller (0: bands all run on the caller).
  explicit RasterWorkers(int threads);
  ~RasterWorkers();
  RasterWorkers(const RasterWorkers&) = delete;
  RasterWorkers& operator=(const RasterWorkers&) = delete;

  /// The helpers plus the calling thread.
  int threadCount() const { return static_cast<int>(threads_.size()) + 1; }
  /// Runs job(band) for every band, spread over the threads. The job is
  /// called through a plain pointer: nothing is copied or allocated.
  template <class Job>
  void Run(int bands, Job& job) {
    RunBands(bands, [](void* context, int band) { (*static_cast<Job*>(context))(band); }, &job);
  }

 private:
  using BandCall = void (*)(void* context, int band);
  void RunBands(int bands, BandCall call, void* context);
  void Work();
  /// Takes bands off the shared counter until none is left.
  void TakeBands();

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  BandCall call_ = nullptr;
  void* context_ = nullptr;
  int bands_ = 0;
  int nextBand_ = 0;
  int unfinished_ = 0;
  uint64_t generation_ = 0;
  bool stopping_ = false;
};

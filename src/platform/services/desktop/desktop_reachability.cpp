/*
 * Polls a probe on a background thread and keeps the latest result in an atomic, which readers
 * load without taking a lock. The constructor probes once itself before it starts the thread. The
 * destructor sets the stop flag under the mutex, wakes the thread and joins it.
 */
#include "platform/services/desktop/desktop_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct DesktopReachability::Watch {
  Probe probe;
  std::chrono::duration<double> every;
  std::atomic<NetworkReachability> answer{NetworkReachability::NotReachable};
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::thread worker;

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    // wait_for returns the predicate's value: false after a full interval without a stop, which
    // leads to another probe, and true once stopping is set, which ends the loop at once.
    while (!wake.wait_for(lock, every, [this] { return stopping; })) {
      // Probing unlocked lets the destructor set the flag meanwhile; its join still waits for a
      // running probe to return.
      lock.unlock();
      answer.store(probe(), std::memory_order_relaxed);
      lock.lock();
    }
  }
};

DesktopReachability::DesktopReachability(Probe probe, double refreshSeconds) : watch_(std::make_unique<Watch>()) {
  Watch& w = *watch_;
  w.probe = std::move(probe);
  w.every = std::chrono::duration<double>(refreshSeconds);
  // The first answer is there before any frame asks.
  w.answer.store(w.probe(), std::memory_order_relaxed);
  // Started last, because the thread reads probe and every without a lock.
  w.worker = std::thread([&w] { w.Run(); });
}

DesktopReachability::~DesktopReachability() {
  {
    std::lock_guard<std::mutex> lock(watch_->mutex);
    watch_->stopping = true;
  }
  watch_->wake.notify_all();
  watch_->worker.join();
}

NetworkReachability DesktopReachability::internetReachability() const {
  return watch_->answer.load(std::memory_order_relaxed);
}

NetworkReachability DesktopReachability::ReadInterfaces() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
  bool reachable = false;
  for (const ifaddrs* entry = interfaces; entry && !reachable; entry = entry->ifa_next) {
    // getifaddrs may list an interface with no address, so the family can't be read unchecked.
    if (!entry->ifa_addr) continue;
    const int family = entry->ifa_addr->sa_family;
    const bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
    const bool loopback = entry->ifa_flags & IFF_LOOPBACK;
    reachable = up && !loopback && (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(interfaces);
  return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

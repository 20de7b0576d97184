#pragma once
// AtomicFlag: a boolean written on one thread and read on another without a
// lock. Unlike std::atomic it can be copied, so the components that hold one
// can still be copied from their templates (a copy takes the current value).

#include <atomic>

class AtomicFlag {
 public:
  AtomicFlag() = default;
  AtomicFlag(const AtomicFlag& other) : value_(other.get()) {}
  AtomicFlag& operator=(const AtomicFlag& other) {
    set(other.get());
    return *this;
  }
  bool get() const { return value_.load(std::memory_order_acquire); }
  void set(bool value) { value_.store(value, std::memory_order_release); }

 private:
  std::atomic<bool> value_{false};
};

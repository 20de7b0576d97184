// Force-included first in every file of the browser build: its C++ library
// lacks the C++20 std::atomic<std::shared_ptr<T>>. The one here keeps the
// pointer with the library's atomic shared_ptr functions (a lock; the page
// has one thread). First, so that <memory> and <atomic> are complete here.
#pragma once

#include <atomic>
#include <memory>

namespace std {

template <class T>
struct atomic<shared_ptr<T>> {
  using value_type = shared_ptr<T>;

  atomic() noexcept = default;
  atomic(shared_ptr<T> desired) noexcept : value_(std::move(desired)) {}
  atomic(const atomic&) = delete;
  atomic& operator=(const atomic&) = delete;

  shared_ptr<T> load(memory_order = memory_order_seq_cst) const noexcept { return atomic_load(&value_); }
  void store(shared_ptr<T> desired, memory_order = memory_order_seq_cst) noexcept {
    atomic_store(&value_, std::move(desired));
  }
  shared_ptr<T> exchange(shared_ptr<T> desired, memory_order = memory_order_seq_cst) noexcept {
    return atomic_exchange(&value_, std::move(desired));
  }
  void operator=(shared_ptr<T> desired) noexcept { store(std::move(desired)); }
  operator shared_ptr<T>() const noexcept { return load(); }
  bool is_lock_free() const noexcept { return false; }

 private:
  shared_ptr<T> value_;
};

}  // namespace std

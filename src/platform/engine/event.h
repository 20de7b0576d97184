#pragma once
// Event<Args...>: a multicast callback list.
//
// Listeners are added with Add (which returns a token) and removed with
// Remove(token). The list may change while the event is being raised: a
// listener removed during a raise is not called afterwards, one added during
// a raise is called from the next raise on. Raising allocates nothing.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

/// Identifies one listener of one event; 0 is never handed out.
using EventToken = uint64_t;

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  /// Adds a listener; keep the token to remove it.
  EventToken Add(Listener listener) {
    EventToken token = ++lastToken_;
    // During a raise new listeners wait aside, so the list being walked
    // never reallocates under a running callback.
    (raising_ ? added_ : listeners_).push_back({token, std::move(listener)});
    return token;
  }
  /// Removes a listener; unknown tokens are ignored.
  void Remove(EventToken token) {
    for (std::vector<Entry>* list : {&listeners_, &added_}) {
      for (Entry& entry : *list) {
        if (entry.token == token) {
          entry.token = 0;
          dirty_ = true;
        }
      }
    }
    if (raising_ == 0) Compact();
  }
  /// Removes every listener.
  void Clear() {
    for (Entry& entry : listeners_) entry.token = 0;
    for (Entry& entry : added_) entry.token = 0;
    dirty_ = true;
    if (raising_ == 0) Compact();
  }
  /// Calls every listener present when the raise began, in the order added.
  void Invoke(Args... args) {
    ++raising_;
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (listeners_[i].token != 0) listeners_[i].listener(args...);
    }
    --raising_;
    if (raising_ == 0) Compact();
  }
  void operator()(Args... args) { Invoke(args...); }
  size_t listenerCount() const {
    size_t n = 0;
    for (const Entry& entry : listeners_) n += entry.token != 0;
    for (const Entry& entry : added_) n += entry.token != 0;
    return n;
  }

 private:
  struct Entry {
    EventToken token;
    Listener listener;
  };
  void Compact() {
    if (dirty_) std::erase_if(listeners_, [](const Entry& e) { return e.token == 0; });
    for (Entry& entry : added_) {
      if (entry.token != 0) listeners_.push_back(std::move(entry));
    }
    added_.clear();
    dirty_ = false;
  }

  std::vector<Entry> listeners_;
  std::vector<Entry> added_;
  EventToken lastToken_ = 0;
  int raising_ = 0;
  bool dirty_ = false;
};

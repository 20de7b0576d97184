#pragma once
// Event<Args...>: a multicast callback list.
//
// Listeners are added with Add (which returns a token) and removed with
// Remove(token). The list may change while the event is being raised: a
// listener removed during a raise is not called afterwards, one added during
// a raise is called from the next raise on. A raise inside a listener calls
// the same listeners; ones added meanwhile join once the outermost raise has
// ended. A listener that throws ends that raise (the error goes to the
// caller) and leaves the event working. A copy carries the listeners and
// never the state of a raise in progress. Raising allocates nothing.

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

  Event() = default;
  Event(const Event& other) : listeners_(other.LiveEntries()), lastToken_(other.lastToken_) {}
  Event& operator=(const Event& other) {
    if (this == &other) return *this;
    std::vector<Entry> entries = other.LiveEntries();
    lastToken_ = other.lastToken_;
    if (raising_ == 0) {
      listeners_ = std::move(entries);
      added_.clear();
      dirty_ = false;
      return *this;
    }
    // Raising: the walked list must not change under the running listener.
    for (Entry& entry : listeners_) entry.token = 0;
    dirty_ = true;
    added_ = std::move(entries);
    return *this;
  }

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
    Raise raise(*this);
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (listeners_[i].token != 0) listeners_[i].listener(args...);
    }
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
  /// Counts a raise in progress, also when a listener throws.
  struct Raise {
    Event& event;
    explicit Raise(Event& e) : event(e) { ++event.raising_; }
    ~Raise() {
      if (--event.raising_ == 0) event.Compact();
    }
  };
  std::vector<Entry> LiveEntries() const {
    std::vector<Entry> entries;
    for (const std::vector<Entry>* list : {&listeners_, &added_})
      for (const Entry& entry : *list)
        if (entry.token != 0) entries.push_back(entry);
    return entries;
  }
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

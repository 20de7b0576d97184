#pragma once
// Routines: C++20 coroutines that wait, started on a host component.
//
//   Routine Blink(Ref<GameObject> icon) {
//     icon->SetActive(true);
//     co_await WaitForSeconds(0.5f);   // game time, stands still at time scale 0
//     icon->SetActive(false);
//   }
//   StartCoroutine(Blink(icon));
//
// A routine runs at once up to its first wait (like any call), then resumes
// in the frame loop when the wait is over: next frame, game seconds and
// predicates after Update, end of frame after rendering. Awaiting another
// Routine runs it to completion first. A routine is stopped with its host
// (destroyed, or its object deactivated) or by StopCoroutine; a stopped
// routine's frame is destroyed and never resumed. Stopped from inside (or
// by its own host deactivating), it ends at its next wait; stopping a
// finished or unknown routine does nothing. A routine whose first
// parameter is a scene object — a component's member routine (its `this`),
// or an object passed by reference — also stops once that object is freed,
// whichever component hosts it: its frame points at it. An exception thrown
// inside a routine, a routine it awaits, or a WaitUntil/WaitWhile predicate
// is logged and ends that started routine only (the awaiting ones with it).
// A lambda routine keeps its captures in the lambda, not in its frame: the
// lambda object must outlive the routine (capture nothing, pass arguments).

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/object.h"

class RoutineScheduler;
struct RoutineTask;

// Which scene object a routine's frame points at, chosen by overload rather
// than a type trait: a member routine's class is still incomplete where a
// trait would be instantiated, but complete where this call is resolved.
inline ObjectId RoutineOwnerOf(const Object* object) { return object->id(); }
inline ObjectId RoutineOwnerOf(const void*) { return {}; }

/// The return type of every coroutine the engine can run. Move-only; owns
/// its coroutine frame until it is started or awaited.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle done) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    /// The scene object the frame points at (see above); none for others.
    ObjectId owner;
    promise_type() = default;
    /// Sees the routine's parameters; a member routine's first is its object.
    template <class First, class... Rest>
    explicit promise_type(First& first, Rest&...) : owner(RoutineOwnerOf(std::addressof(first))) {}
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    /// Frames come from the engine's block pool: a routine started on
    /// every hit costs no heap allocation once the game is warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  /// Awaiting a Routine inside another runs it and resumes when it ends.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }
  Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }

  /// Gives up ownership of the frame (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Handle of a started routine, for StopCoroutine. 0 means none.
struct Coroutine {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

/// What a suspended routine waits for.
enum class RoutineWait { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, While };

/// Internal: registers a wait on the routine's task. Used by the awaitables.
void SetRoutineWait(Routine::Handle handle, RoutineWait kind, double seconds, std::function<bool()> predicate);

/// Base of the wait awaitables below.
struct RoutineWaitAwaiter {
  RoutineWait kind;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) { SetRoutineWait(handle, kind, seconds, std::move(predicate)); }
  void await_resume() const noexcept {}
};

/// Resumes on the next frame, after Update.
inline RoutineWaitAwaiter NextFrame() { return {RoutineWait::NextFrame, 0, nullptr}; }
/// Resumes once this many seconds of game time (scaled) have passed.
inline RoutineWaitAwaiter WaitForSeconds(float seconds) { return {RoutineWait::GameSeconds, seconds, nullptr}; }
/// Resumes once this many seconds of real time (unscaled) have passed.
inline RoutineWaitAwaiter WaitForSecondsRealtime(float seconds) { return {RoutineWait::RealSeconds, seconds, nullptr}; }
/// Resumes at the end of the current frame, after rendering.
inline RoutineWaitAwaiter WaitForEndOfFrame() { return {RoutineWait::EndOfFrame, 0, nullptr}; }

// GCC destroys the temporaries of a co_await expression a second time when
// the routine resumes: a closure written inline in
// `co_await WaitUntil([answer] { ... })` releases its shared_ptr twice and
// frees what the routine still uses. A predicate passed as a temporary must
// therefore own nothing (capture references, `this` or plain values); one
// that owns something is named first, which GCC destroys once:
//   auto answered = [answer] { return answer->has_value(); };
//   co_await WaitUntil(answered);
template <class Predicate>
concept PredicateSafeToPassInline =
#if defined(__GNUC__) && !defined(__clang__)
    std::is_lvalue_reference_v<Predicate> || std::is_trivially_destructible_v<std::remove_cvref_t<Predicate>>;
#else
    true;
#endif

/// Resumes on the first frame (checked after Update) where the predicate holds.
template <class Predicate>
  requires PredicateSafeToPassInline<Predicate>
RoutineWaitAwaiter WaitUntil(Predicate&& predicate) {
  // Built here, not at the call, so that no std::function is a temporary
  // of the caller's co_await expression.
  return {RoutineWait::Until, 0, std::function<bool()>(std::forward<Predicate>(predicate))};
}
/// Resumes on the first frame (checked after Update) where the predicate fails.
template <class Predicate>
  requires PredicateSafeToPassInline<Predicate>
RoutineWaitAwaiter WaitWhile(Predicate&& predicate) {
  return {RoutineWait::While, 0, std::function<bool()>(std::forward<Predicate>(predicate))};
}

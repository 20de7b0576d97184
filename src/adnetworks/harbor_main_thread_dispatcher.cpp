#include "adnetworks/harbor_main_thread_dispatcher.h"

#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace AdNetworks {

std::deque<HarborMainThreadDispatcher::Action>& HarborMainThreadDispatcher::_executionQueue() {
  static std::deque<Action> queue;
  return queue;
}

std::recursive_mutex& HarborMainThreadDispatcher::_lock() {
  static std::recursive_mutex lock;
  return lock;
}

void HarborMainThreadDispatcher::EnqueueRoutine(RoutineFactory routine) {
  std::lock_guard<std::recursive_mutex> guard(_lock());
  // Started on whichever dispatcher drains it: the queue is shared, and the
  // one that queued it may be gone by then.
  _executionQueue().push_back([routine = std::move(routine)] { draining_->StartCoroutine(routine()); });
}

void HarborMainThreadDispatcher::Enqueue(Action action) {
  Enqueue([action = std::move(action)] { return ActionWrapper(action); });
}

Routine HarborMainThreadDispatcher::ActionWrapper(Action a) {
  a();
  co_await NextFrame();
}

bool HarborMainThreadDispatcher::Exists() { return static_cast<bool>(_instance); }

HarborMainThreadDispatcher* HarborMainThreadDispatcher::Instance() {
  if (!Exists())
    throw std::logic_error("HarborMainThreadDispatcher: no dispatcher object exists in the scene");
  return _instance.get();
}

void HarborMainThreadDispatcher::Awake() {
  if (_instance) return;
  _instance = this;
  DontDestroyOnLoad(gameObject());
}

void HarborMainThreadDispatcher::Update() {
  std::lock_guard<std::recursive_mutex> guard(_lock());
  std::deque<Action>& queue = _executionQueue();
  HarborMainThreadDispatcher* outer = std::exchange(draining_, this);
  struct Restore {
    HarborMainThreadDispatcher*& slot;
    HarborMainThreadDispatcher* value;
    ~Restore() { slot = value; }
  } restore{draining_, outer};
  while (!queue.empty()) {
    // Taken off before it runs: a failing action is not run twice, and the
    // rest stay queued for the next frame.
    Action next = std::move(queue.front());
    queue.pop_front();
    next();
  }
}

void HarborMainThreadDispatcher::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
  // The run is over: what is still queued belongs to it, not to the next.
  if (World::Current().isQuitting()) {
    std::lock_guard<std::recursive_mutex> guard(_lock());
    _executionQueue().clear();
  }
}

}  // namespace AdNetworks

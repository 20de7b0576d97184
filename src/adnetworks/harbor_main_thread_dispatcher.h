#pragma once
// HarborMainThreadDispatcher: runs queued work inside the frame loop. Any
// thread may Enqueue; the work runs on the main thread, in the order queued,
// during the dispatcher's Update. The queue is shared by all dispatchers and
// guarded by the advertising framework's only lock, which is re-entrant:
// work run by a drain may queue more work, and the same drain runs it.

#include <concepts>
#include <deque>
#include <functional>
#include <mutex>
#include <type_traits>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace AdNetworks {

class HarborMainThreadDispatcher : public Behaviour<HarborMainThreadDispatcher> {
 public:
  using Action = std::function<void()>;
  /// Makes the routine to start; called on the main thread at drain time.
  using RoutineFactory = std::function<Routine()>;

  /// Queues the start of a routine on this dispatcher (the factory makes it
  /// at drain time, on the main thread). Any thread.
  template <class Factory>
  requires std::same_as<std::invoke_result_t<Factory>, Routine>
  void Enqueue(Factory routine) { EnqueueRoutine(RoutineFactory(std::move(routine))); }
  /// Queues an action: ActionWrapper(action). Any thread.
  void Enqueue(Action action);
  /// Runs `a` at its first step, then waits one frame and ends.
  static Routine ActionWrapper(Action a);

  /// A dispatcher is registered.
  static bool Exists();
  /// The registered dispatcher; throws std::logic_error when the scene has none.
  static HarborMainThreadDispatcher* Instance();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void EnqueueRoutine(RoutineFactory routine);
  static std::deque<Action>& _executionQueue();
  static std::recursive_mutex& _lock();
  static inline Ref<HarborMainThreadDispatcher> _instance;
  /// The dispatcher whose Update is draining the queue (main thread only).
  static inline HarborMainThreadDispatcher* draining_ = nullptr;
};

}  // namespace AdNetworks

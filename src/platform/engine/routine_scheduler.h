#pragma once
// Runs the routines of one World: starts them on their host, resumes them at
// the frame stage their wait belongs to, and stops them with their host.

#include <memory>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

class Component;
class World;

/// One started routine with the wait of its innermost running coroutine.
/// Fields ordered so that the struct has no holes: the scheduler walks
/// every task twice a frame.
struct RoutineTask {
  uint64_t id = 0;
  Component* host = nullptr;
  ObjectId hostId;
  /// The root routine's own object when it is not the host (see routine.h).
  ObjectId rootOwner;
  Routine::Handle root;
  std::coroutine_handle<> current;
  double until = 0;
  std::function<bool()> predicate;
  RoutineWait wait = RoutineWait::None;
  int frame = 0;
  bool running = false;
  bool done = false;
  bool stopRequested = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Starts `routine` on `host`, running it to its first wait now.
  Coroutine Start(Component* host, Routine routine);
  /// Stops one routine; safe from inside that routine (it ends at its next wait).
  void Stop(Coroutine coroutine);
  /// Stops every routine hosted by `host`.
  void StopAll(const Component* host);
  /// Resumes the routines whose wait is over. `endOfFrame` selects the
  /// end-of-frame waits; otherwise every other kind is checked.
  void ResumeDue(bool endOfFrame);
  /// Number of live routines (for tests and benchmarks).
  size_t activeCount() const;
  /// Destroys every routine at once (world shutdown).
  void Clear();

  /// Records the wait of the task that owns `handle`.
  void SetWait(RoutineTask& task, std::coroutine_handle<> handle, RoutineWait kind, double seconds,
               std::function<bool()> predicate);

 private:
  void Resume(RoutineTask& task);
  /// False once the object some frame of the task points at is freed.
  static bool OwnersAlive(const RoutineTask& task);
  /// Runs the task's predicate as part of the task: a Stop from inside it,
  /// or an error, ends the task. True when it says the wait is over.
  bool PredicateSays(RoutineTask& task, bool wanted);
  void Finish(RoutineTask& task);
  void Compact();

  World& world_;
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  /// Finished tasks, reused by the next Start.
  std::vector<std::unique_ptr<RoutineTask>> spare_;
  /// Tasks made up front: a wave hit all at once starts a pulse on every block.
  static constexpr size_t kSpareTasks = 256;
  uint64_t lastId_ = 0;
  bool needsCompact_ = false;
};

/*
 * Keeps one RoutineTask per started routine and drives its chain of awaited coroutines through it.
 * Start takes over the frame and runs it to its first wait; the awaitables record that wait
 * through SetWait, and ResumeDue later tests it and calls Resume. Awaiting a child moves
 * task.current inward, and the child's final suspend moves it back out. Finish destroys the root
 * frame but leaves the record listed until Compact recycles it after the pass, so indices stay
 * valid meanwhile.
 */
#include "platform/engine/routine_scheduler.h"

#include <exception>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/small_block_pool.h"
#include "platform/engine/world.h"

namespace {
// Waits compare accumulated double time against a target; this tolerance
// keeps "0.3 s" from missing its frame by a rounding error.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return SmallBlockPool::Allocate(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  SmallBlockPool::Release(frame, size);
}

// Hands control straight to the coroutine that awaited this one. A root has no continuation, and a
// stopped task must not run its awaiting frames; both return to whoever resumed the chain.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle done) noexcept {
  promise_type& promise = done.promise();
  if (promise.continuation && !(promise.task && promise.task->stopRequested)) {
    if (promise.task) promise.task->current = promise.continuation;
    return promise.continuation;
  }
  return std::noop_coroutine();
}

namespace {
void LogRoutineError() {
  try {
    throw;
  } catch (const std::exception& error) {
    Log::Error(std::string("Routine stopped by an error: ") + error.what());
  } catch (...) {
    Log::Error("Routine stopped by an error");
  }
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
  LogRoutineError();
  // The flag makes final suspend skip the awaiting routines, and Resume then finishes the whole
  // task.
  if (task) task->stopRequested = true;
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
  RoutineTask* task = parent.promise().task;
  child.promise().task = task;
  child.promise().continuation = parent;
  if (task) task->current = child;
  return child;
}

void SetRoutineWait(Routine::Handle handle, RoutineWait kind, double seconds, std::function<bool()> predicate) {
  RoutineTask* task = handle.promise().task;
  if (!task) return;  // a routine resumed outside the scheduler has nothing to wait on
  World::Current().routines().SetWait(*task, handle, kind, seconds, std::move(predicate));
}

RoutineScheduler::RoutineScheduler(World& world) : world_(world) {
  tasks_.reserve(2 * kSpareTasks);
  spare_.reserve(2 * kSpareTasks);
  for (size_t i = 0; i < kSpareTasks; ++i) spare_.push_back(std::make_unique<RoutineTask>());
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& task : tasks_) {
    if (!task->done && task->root) task->root.destroy();
    task->done = true;
  }
  tasks_.clear();
  spare_.clear();
}

Coroutine RoutineScheduler::Start(Component* host, Routine routine) {
  if (!routine.valid() || !host) return {};
  EngineCallGuard guard(world_);
  std::unique_ptr<RoutineTask> owned;
  if (spare_.empty()) {
    owned = std::make_unique<RoutineTask>();
  } else {
    owned = std::move(spare_.back());
    spare_.pop_back();
  }
  RoutineTask& task = *owned;
  // Ids begin at 1 and are not reused when the record is, so an old Coroutine cannot stop a newer
  // routine.
  task.id = ++lastId_;
  task.host = host;
  task.hostId = host->id();
  task.root = routine.Release();
  task.root.promise().task = &task;
  if (task.root.promise().owner != task.hostId) task.rootOwner = task.root.promise().owner;
  task.current = task.root;
  task.frame = world_.time().frameCount;
  // Listed before the first run so that Stop and StopAll can find the task from inside its own
  // code. The vector may grow during that run, but the heap record does not move.
  tasks_.push_back(std::move(owned));
  Resume(task);
  return {task.id};
}

void RoutineScheduler::SetWait(RoutineTask& task, std::coroutine_handle<> handle, RoutineWait kind, double seconds,
                               std::function<bool()> predicate) {
  const TimeState& time = world_.time();
  task.current = handle;
  task.wait = kind;
  // Timed, next-frame and predicate waits need a later frame than this one: WaitForSeconds(0)
  // awaited in frame 10 resumes in frame 11 at the earliest.
  task.frame = time.frameCount;
  task.predicate = std::move(predicate);
  if (kind == RoutineWait::GameSeconds) task.until = time.time + seconds;
  if (kind == RoutineWait::RealSeconds) task.until = time.realtimeSinceStartup + seconds;
}

void RoutineScheduler::Resume(RoutineTask& task) {
  // Checked here, before any of the routine's code runs, rather than for
  // every waiting routine on every pass.
  if (task.done || !OwnersAlive(task)) {
    Finish(task);
    return;
  }
  task.running = true;
  // None is never due, so the old wait cannot resume the routine again before it records a new
  // one.
  task.wait = RoutineWait::None;
  task.current.resume();
  task.running = false;
  if (task.root.done() || task.stopRequested) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
  if (task.done) return;
  // Set before the frame is destroyed, so that a destructor in it that stops this routine finds
  // nothing left to do.
  task.done = true;
  task.predicate = nullptr;
  // Routine objects held in an awaiting frame destroy their own frames, so this unwinds the chain
  // from the root.
  if (task.root) task.root.destroy();
  task.root = {};
  needsCompact_ = true;
}

void RoutineScheduler::Stop(Coroutine coroutine) {
  for (auto& task : tasks_) {
    if (task->id != coroutine.id || task->done) continue;
    // A running frame must not be destroyed beneath itself; the flag lets Resume or PredicateSays
    // finish it once control returns.
    if (task->running) task->stopRequested = true;
    else Finish(*task);
  }
}

void RoutineScheduler::StopAll(const Component* host) {
  for (auto& task : tasks_) {
    if (task->host != host || task->done) continue;
    if (task->running) task->stopRequested = true;
    else Finish(*task);
  }
}

void RoutineScheduler::ResumeDue(bool endOfFrame) {
  const TimeState& time = world_.time();
  const size_t count = tasks_.size();  // routines started meanwhile wait for the next pass
  for (size_t i = 0; i < count; ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.done || task.running) continue;
    // The id is tested first because `host` may dangle once the component is freed. A routine on
    // an inactive object ends here rather than pausing.
    if (!Object::IsAlive(task.hostId) || !task.host->gameObject()->activeInHierarchy()) {
      Finish(task);
      continue;
    }
    bool later = time.frameCount > task.frame;
    bool due = false;
    switch (task.wait) {
      case RoutineWait::None: due = false; break;
      case RoutineWait::EndOfFrame: due = endOfFrame; break;
      case RoutineWait::NextFrame: due = !endOfFrame && later; break;
      // With `until` at 2.3, a clock that has added up to 2.2999999 still counts as due.
      case RoutineWait::GameSeconds: due = !endOfFrame && later && time.time + kTimeEpsilon >= task.until; break;
      case RoutineWait::RealSeconds:
        due = !endOfFrame && later && time.realtimeSinceStartup + kTimeEpsilon >= task.until;
        break;
      case RoutineWait::Until: due = !endOfFrame && later && PredicateSays(task, true); break;
      case RoutineWait::While: due = !endOfFrame && later && PredicateSays(task, false); break;
    }
    if (due) Resume(task);
  }
  Compact();
}

bool RoutineScheduler::OwnersAlive(const RoutineTask& task) {
  // The common case without reading the frame: the root waits itself.
  if (task.current == task.root) return task.rootOwner.IsNone() || Object::IsAlive(task.rootOwner);
  // Every frame in the chain is a Routine's: the innermost one waits, the
  // ones that await it follow through their continuations.
  auto frame = Routine::Handle::from_address(task.current.address());
  // If A awaits B and B awaits C, this visits C, B, then A, whose null continuation ends the loop.
  while (frame) {
    const Routine::promise_type& promise = frame.promise();
    if (!promise.owner.IsNone() && promise.owner != task.hostId && !Object::IsAlive(promise.owner))
      return false;
    frame = Routine::Handle::from_address(promise.continuation.address());
  }
  return true;
}

bool RoutineScheduler::PredicateSays(RoutineTask& task, bool wanted) {
  // A missing predicate counts as false: Until keeps waiting, While is over.
  if (!task.predicate) return !wanted;
  if (!OwnersAlive(task)) {  // the predicate may point at them too
    Finish(task);
    return false;
  }
  bool value = false;
  // Marked as running so that a Stop from the predicate only sets the flag; finishing now would
  // destroy the function being called.
  task.running = true;
  try {
    value = task.predicate();
  } catch (...) {
    LogRoutineError();
    task.stopRequested = true;
  }
  task.running = false;
  if (task.stopRequested) {
    Finish(task);
    return false;
  }
  return value == wanted;
}

void RoutineScheduler::Compact() {
  if (!needsCompact_) return;
  // Finished tasks are kept for the next routines rather than freed.
  size_t kept = 0;
  // Live tasks slide down in start order: of [A, finished, C], C moves to slot 1 and the list
  // shrinks to 2.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    if (tasks_[i]->done) {
      *tasks_[i] = RoutineTask{};
      spare_.push_back(std::move(tasks_[i]));
    } else {
      if (kept != i) tasks_[kept] = std::move(tasks_[i]);
      ++kept;
    }
  }
  tasks_.resize(kept);
  needsCompact_ = false;
}

size_t RoutineScheduler::activeCount() const {
  size_t n = 0;
  for (const auto& task : tasks_) n += !task->done;
  return n;
}

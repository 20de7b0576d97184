#pragma once
// Bookkeeping of one Instantiate: which originals map to which copies, and
// which Refs were copied on the way, so they can be re-aimed at the copy.
//
// Only one clone runs at a time (main thread); the active context is a
// process-wide pointer that RefBase's copy constructor checks.

#include <unordered_map>
#include <unordered_set>

#include "platform/engine/ref.h"

class CloneContext {
 public:
  /// Makes this the active context until RemapRefs (or its end).
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  /// The context of the Instantiate in progress, or nullptr.
  static CloneContext* Active();

  /// Records that `copy` is the clone of `original`.
  void Map(const Object* original, Object* copy);
  /// Called by RefBase when a Ref is copied or assigned during the clone.
  void RecordRef(RefBase* ref) { refs_.insert(ref); }
  /// Called by RefBase when a recorded Ref dies before the clone ends.
  void ForgetRef(RefBase* ref) { refs_.erase(ref); }
  /// Re-aims every recorded Ref whose target was cloned and stops recording.
  /// Call once, when every component has been copied.
  void RemapRefs();

 private:
  std::unordered_map<uint64_t, Object*> copies_;
  std::unordered_set<RefBase*> refs_;
  CloneContext* previous_;
};

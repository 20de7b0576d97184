#pragma once
// Bookkeeping of one Instantiate: which originals map to which copies, and
// which Refs were copied on the way, so they can be re-aimed at the copy.
//
// Only one clone runs at a time (main thread); the active context is a
// process-wide pointer that RefBase's copy constructor checks. A clone made
// while another is being woken gets a context of its own. The contexts'
// lists keep their capacity from one clone to the next, so cloning during
// play does not allocate for its bookkeeping.

#include <cstdint>
#include <utility>
#include <vector>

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
  void RecordRef(RefBase* ref);
  /// Called by RefBase when a recorded Ref dies before the clone ends.
  void ForgetRef(RefBase* ref);
  /// Re-aims every recorded Ref whose target was cloned and stops recording.
  /// Call once, when every component has been copied.
  void RemapRefs();

 private:
  struct Lists {
    /// (original's id, copy), sorted by id when the Refs are re-aimed.
    std::vector<std::pair<uint64_t, Object*>> copies;
    std::vector<RefBase*> refs;
  };
  /// Lists of finished contexts, handed to the next ones.
  static std::vector<Lists>& SpareLists();

  Lists lists_;
  CloneContext* previous_;
};

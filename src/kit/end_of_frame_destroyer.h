#pragma once
// EndOfFrameDestroyer: Destroy that always waits for the end of a frame.
//
// The engine frees an object at once when Destroy is called between frames,
// even from inside a hook of that very object (a duplicate singleton removing
// itself in Awake while a scene is built or a component is added between
// frames), and the engine then goes on walking the freed object. Between
// frames this queues the object instead and destroys it at the end of the
// next frame; inside a frame it is plain Destroy. The system is added to the
// World the first time it is needed.

#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/engine/ref.h"

class GameObject;

namespace WexaKit {

class EndOfFrameDestroyer : public FrameSystem {
 public:
  /// Destroys `object` at the end of the current frame, or of the next one
  /// when called between frames. Main thread; needs a current World.
  static void Destroy(GameObject* object);

  /// Hands the objects queued between frames to the engine's own queue.
  void BeginFrame() override;

 private:
  std::vector<Ref<GameObject>> pending_;
};

}  // namespace WexaKit

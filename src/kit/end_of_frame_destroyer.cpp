/*
 * Holds objects handed over between frames until BeginFrame, when the engine's own Destroy can
 * defer them.
 */
#include "kit/end_of_frame_destroyer.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace WexaKit {

void EndOfFrameDestroyer::Destroy(GameObject* object) {
  if (!object) return;
  World& world = World::Current();
  if (world.inFrame()) {
    ::Destroy(object);
    return;
  }
  EndOfFrameDestroyer* system = world.GetSystem<EndOfFrameDestroyer>();
  if (!system) system = &world.AddSystem<EndOfFrameDestroyer>();
  system->pending_.push_back(object);
}

void EndOfFrameDestroyer::BeginFrame() {
  // Swapping first empties the queue, so an addition during the loop cannot invalidate the
  // iteration.
  std::vector<Ref<GameObject>> due;
  due.swap(pending_);
  for (Ref<GameObject>& object : due)
    if (GameObject* raw = object.get()) ::Destroy(raw);  // in a frame: goes at its end
}

}  // namespace WexaKit

#include "play/bottom_boundary_set.h"

#include "kit/coroutines.h"
#include "platform/engine/transform.h"

void BottomBoundarySet::Start() {
  // The delayed action runs on the kit's helper, which outlives this scene;
  // the handle makes it skip a boundary that is gone by then.
  Ref<BottomBoundarySet> self = this;
  WexaKit::Coroutines::ActionDelayed(
      [self] {
        if (self) self->Set();
      },
      0.3f);
}

void BottomBoundarySet::Set() {
  if (!player) return;
  Vector3 cannon = player->position();
  transform()->SetPosition(Vector3(cannon.x, cannon.y - 0.1f, cannon.z));
}

#include "play/bottom_boundary_set.h"

#include "platform/engine/transform.h"

void BottomBoundarySet::Start() {}

void BottomBoundarySet::Set() {
  if (!player) return;
  Vector3 cannon = player->position();
  transform()->SetPosition(Vector3(cannon.x, cannon.y - 0.1f, cannon.z));
}

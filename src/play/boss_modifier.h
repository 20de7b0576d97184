#pragma once
// BossModifier: multiplies the hit points of the boss block on the same
// object once that block has started (scene data on boss layouts).

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class BossModifier : public Behaviour<BossModifier> {
 public:
  /// Factor applied to the block's hit points (scene data).
  int32_t multiplier = 1;

  /// Starts ApplyMultiplier.
  void Start() override;
  /// Waits until the block has started, then multiplies its hp and maxHp.
  Routine ApplyMultiplier();
};

#pragma once
// MoveDown: the wave mover on the root of every normal wave. Drops quickly
// for 1.5 seconds, then at the block speed; pays the wave-clear bonus once no
// blocks are left on the root; removes the root far below the screen.
//
// Added by GameManager::Spawn; lives and dies with its wave root.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class MoveDown : public Behaviour<MoveDown> {
 public:
  /// Downward speed in world units per second; 2 during the entry phase.
  float speed = 2;
  /// Laser pick-ups on the root when the mover started.
  int32_t laserNum = 0;

  /// Starts the entry phase and counts the wave's lasers.
  void Start() override;
  /// Moves the root down by the speed, unless paused.
  void FixedUpdate() override;
  /// Follows the block speed, pays the bonus once no blocks are left, removes the root below -10.
  void Update() override;

  // Internal steps, public so that tests can drive them.
  /// The entry phase: speed 2 for 1.5 seconds of game time, then the block speed.
  Routine StartGravity();
  /// The wave-clear bonus: display, payment, perfect-wave quests, root removed.
  void DestructionBonus();
};

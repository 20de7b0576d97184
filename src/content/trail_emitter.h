#pragma once
// TrailEmitter: leaves a steady stream of particles behind a moving object
// (the ball trails). Drives the ParticleSystem on the same object, whose
// particles stay where they were emitted; emits only while active.

#include "platform/engine/component.h"

class TrailEmitter : public Behaviour<TrailEmitter> {
 public:
  /// Particles per second of game time.
  float rate = 60;

  void Update() override;

 private:
  /// Particles owed from earlier frames (fractions carry over).
  float owed_ = 0;
};

/*
 * Turns a rate per second into whole particles per frame.
 */
#include "content/trail_emitter.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/render/particle_system.h"

void TrailEmitter::Update() {
  ParticleSystem* particles = GetComponent<ParticleSystem>();
  if (!particles) return;
  owed_ += rate * Time::deltaTime();
  int count = static_cast<int>(owed_);
  if (count <= 0) return;
  // At rate 60, a 0.025 s frame owes 1.5: one is emitted, 0.5 carries over.
  owed_ -= static_cast<float>(count);
  particles->Emit(count);
}

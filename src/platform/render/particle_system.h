#pragma once
// ParticleSystem: a burst of small sprites (the block explosions). Each
// particle leaves the object's position in a random direction (through
// Random), falls with gravity * gravityModifier and fades out over its
// lifetime. Particles live in world space, so they stay where they were
// emitted when the object moves.
//
// The pool holds maxParticles and is allocated once, at the first emission:
// a playing system allocates nothing per frame. Simulation runs in Update on
// game time (it freezes with the time scale).

#include <cstdint>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/vector2.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

class ParticleSystem : public Behaviour<ParticleSystem, Renderer> {
 public:
  /// Colour of new particles; the game sets it before the burst starts.
  Color startColor = Color::white();
  /// Seconds a particle lives.
  float startLifetime = 0.6f;
  /// World units per second at emission; each particle gets a random share
  /// between (1 - speedRandomness) and 1 of it.
  float startSpeed = 4;
  float speedRandomness = 0.5f;
  /// Multiplies the world gravity (-9.81 units/s^2 in y).
  float gravityModifier = 0;
  /// Particle diameter in world units at emission.
  float startSize = 0.15f;
  /// Particles shrink to nothing over their life when set.
  bool shrinkOverLifetime = true;
  /// Size of the pool; emissions beyond it are dropped.
  int maxParticles = 64;
  /// Particles a Play() emits.
  int burstCount = 20;
  /// Play() when the object wakes (the burst leaves at the first Update,
  /// so colours set right after Instantiate apply).
  bool playOnAwake = true;
  /// Destroys the object once a burst is over (fire-and-forget effects).
  bool destroyOnStop = false;
  /// Shape of a particle; a circle when none.
  SpriteRef sprite;
  /// Directions and speeds come from a generator of the system's own
  /// (fixed start, so still the same every run) instead of the game's: an
  /// effect that the rules never look at then leaves the game's sequence,
  /// and so every seeded game, as it was.
  bool ownRandom = false;

  /// Emits `count` particles now, from the object's position.
  void Emit(int count);
  /// Emits `count` particles now from `origin` (world units), leaving the
  /// object where it is: one system serves hits all over the field.
  void EmitAt(Vector2 origin, int count);
  /// Starts a burst of burstCount particles at the next Update.
  void Play();
  /// Removes every live particle and any pending burst.
  void Clear();
  /// A burst is pending or particles are alive.
  bool isPlaying() const { return pendingBurst_ || aliveCount_ > 0; }
  int particleCount() const { return aliveCount_; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Submit(DrawList& list) override;

  /// Advances the particles by dt seconds (Update calls it with deltaTime).
  void Simulate(float dt);

 private:
  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0;
    Color color;
  };
  std::vector<Particle> pool_;
  /// Pools of systems that are gone, for the next ones: an effect cloned at
  /// every hit then reuses a pool instead of allocating its own. Main thread.
  static std::vector<std::vector<Particle>>& SparePools();
  int aliveCount_ = 0;
  bool pendingBurst_ = false;
  bool wasPlaying_ = false;
  uint32_t ownState_ = 0x2545F491u;

  /// Uniform in [min, max] from the game's generator or, with ownRandom, the system's.
  float RandomRange(float min, float max);
};

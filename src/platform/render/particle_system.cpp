/*
 * Simulates and draws short-lived particles held in a pool whose first aliveCount_ entries are the
 * live ones. Play() only raises a flag; the next Simulate() turns it into an emission through
 * Emit() and EmitAt(), then ages and moves the live entries. Submit() reads those same entries and
 * appends world-space shapes to the draw list. Destroyed systems leave their pools on a static
 * spare list, where EmitAt() looks for a large enough one before it allocates.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/mathf.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/render/draw_list.h"

namespace {
constexpr float kGravity = -9.81f;
// Pools of finished systems kept for the next ones: about as many bursts
// as can be on screen at once.
constexpr size_t kSparePools = 64;

const Sprite* DefaultParticleSprite() {
  static const SpriteRef circle = Sprite::Make("Particle", SpriteShape::Circle);
  return circle.get();
}
}  // namespace

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

std::vector<std::vector<ParticleSystem::Particle>>& ParticleSystem::SparePools() {
  static std::vector<std::vector<Particle>> spares = [] {
    std::vector<std::vector<Particle>> list;
    list.reserve(kSparePools);
    return list;
  }();
  return spares;
}

void ParticleSystem::OnDestroy() {
  std::vector<std::vector<Particle>>& spares = SparePools();
  if (pool_.capacity() == 0 || spares.size() >= kSparePools) return;
  // Clearing drops the particles but keeps the capacity, which is what the next system is after.
  pool_.clear();
  spares.push_back(std::move(pool_));
}

// Several calls before the next Simulate() still give one burst, since they set the same flag.
void ParticleSystem::Play() { pendingBurst_ = true; }

void ParticleSystem::Clear() {
  aliveCount_ = 0;
  pendingBurst_ = false;
}

void ParticleSystem::Emit(int count) {
  if (count <= 0 || maxParticles <= 0) return;
  EmitAt(transform()->position().xy(), count);
}

void ParticleSystem::EmitAt(Vector2 origin, int count) {
  if (count <= 0 || maxParticles <= 0) return;
  // The pool is sized once; later bursts reuse it.
  if (static_cast<int>(pool_.size()) != maxParticles) {
    std::vector<std::vector<Particle>>& spares = SparePools();
    if (pool_.capacity() < static_cast<size_t>(maxParticles)) {
      auto roomy = std::find_if(spares.begin(), spares.end(), [this](const std::vector<Particle>& spare) {
        return spare.capacity() >= static_cast<size_t>(maxParticles);
      });
      if (roomy != spares.end()) {
        pool_.swap(*roomy);
        *roomy = std::move(spares.back());
        spares.pop_back();
      }
    }
    pool_.resize(maxParticles);
    aliveCount_ = std::min(aliveCount_, maxParticles);
  }
  // With 64 as the maximum, 50 alive and 20 asked for, only 14 are emitted.
  int room = maxParticles - aliveCount_;
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) {
    Particle& p = pool_[aliveCount_++];
    float angle = RandomRange(0.0f, 360.0f) * Mathf::Deg2Rad;
    float speed = startSpeed * RandomRange(1.0f - Mathf::Clamp01(speedRandomness), 1.0f);
    p.position = origin;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.age = 0;
    // The floor keeps the division by lifetime in Submit() away from zero.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
  }
  wasPlaying_ = true;
}

// The own generator needs a non-zero state: shifts and xors of zero would give zero for good.
float ParticleSystem::RandomRange(float min, float max) {
  if (!ownRandom) return Random::Range(min, max);
  // xorshift32: plenty for where a spark flies.
  ownState_ ^= ownState_ << 13;
  ownState_ ^= ownState_ >> 17;
  ownState_ ^= ownState_ << 5;
  const float unit = static_cast<float>(ownState_ >> 8) * (1.0f / 16777215.0f);  // [0, 1]
  return min + (max - min) * unit;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  // An idle system (the long-lived hit effects between hits) costs a check.
  if (!pendingBurst_ && aliveCount_ == 0 && !wasPlaying_) return;
  // Emitting before the loop means new particles already age and move by dt in this step.
  if (pendingBurst_) {
    pendingBurst_ = false;
    Emit(burstCount);
  }
  float fall = kGravity * gravityModifier * dt;
  for (int i = 0; i < aliveCount_;) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // Swap-remove: particles have no order worth keeping.
      p = pool_[--aliveCount_];
      // The index stays put because this slot now holds the former last particle, which this step
      // has not aged yet.
      continue;
    }
    p.velocity.y += fall;
    p.position += p.velocity * dt;
    ++i;
  }
  // Clear() leaves wasPlaying_ set, so a cleared system still gets here once and can destroy its
  // object.
  if (wasPlaying_ && !isPlaying()) {
    wasPlaying_ = false;
    if (destroyOnStop) Destroy(gameObject());
  }
}

void ParticleSystem::Submit(DrawList& list) {
  const Sprite* shape = sprite ? sprite.get() : DefaultParticleSprite();
  for (int i = 0; i < aliveCount_; ++i) {
    const Particle& p = pool_[i];
    // Share of life left: at age 0.15 of 0.6 it is 0.75, so a shrinking 0.15 particle is drawn at
    // 0.1125 with its alpha scaled by 0.75.
    float life = 1.0f - p.age / p.lifetime;
    float size = shrinkOverLifetime ? p.size * life : p.size;
    if (size <= 0) continue;
    DrawItem item;
    item.kind = DrawKind::Shape;
    item.space = DrawSpace::World;
    item.layer = sortingOrder;
    item.transform.a = size;
    item.transform.d = size;
    item.transform.tx = p.position.x;
    item.transform.ty = p.position.y;
    item.color = p.color;
    item.color.a *= life;
    item.sprite = shape;
    list.Add(item);
  }
}

#include "platform/engine/random.h"

#include <random>

#include "platform/engine/world.h"

void Random::InitState(uint32_t seed) { World::Current().random().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Written out rather than with a distribution so the sequence is the same
  // on every standard library: rejection sampling over 32-bit draws.
  std::mt19937& engine = World::Current().random();
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t draw;
  do {
    draw = engine();
  } while (draw >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float Random::value() {
  // 32 bits scaled by 1/(2^32 - 1) so both 0 and 1 can come up.
  return static_cast<float>(static_cast<double>(World::Current().random()()) / 4294967295.0);
}

float Random::Range(float min, float max) {
  float t = value();
  float r = min + (max - min) * t;
  // Rounding must not step outside the closed range.
  if (min <= max) return r < min ? min : (r > max ? max : r);
  return r > min ? min : (r < max ? max : r);
}

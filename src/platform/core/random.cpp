#include "platform/core/random.h"

#include <algorithm>

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint32_t RotateLeft(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

// Largest value of the 24-bit grid; a float holds every integer up to 2^24 exactly.
constexpr float kUnitSteps = 16777215.0f;

}  // namespace

Random::Random(uint64_t seed) {
  Seed(seed);
}

void Random::Seed(uint64_t seed) {
  // splitmix64 spreads any seed, including 0 and small neighbours, over the whole state. Two
  // consecutive splitmix64 outputs are never both zero, so the state is never the all-zero
  // state that xoshiro cannot leave.
  uint64_t s = seed;
  const uint64_t a = SplitMix64(s);
  const uint64_t b = SplitMix64(s);
  state_[0] = static_cast<uint32_t>(a);
  state_[1] = static_cast<uint32_t>(a >> 32);
  state_[2] = static_cast<uint32_t>(b);
  state_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextUInt() {
  // xoshiro128**
  const uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
  const uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 11);
  return result;
}

float Random::BitsToUnit(uint32_t bits) {
  // Division rather than multiplication by the reciprocal: it is correctly rounded, so the top
  // step lands on exactly 1.0f and the result is the same on every IEEE platform.
  return static_cast<float>(bits >> 8) / kUnitSteps;
}

float Random::UnitToRange(float unit, float min, float max) {
  if (max < min) std::swap(min, max);
  // Weighted sum instead of min + (max - min) * unit: it hits both ends exactly and cannot
  // overflow for spans wider than FLT_MAX. Rounding can still step just outside; clamp that.
  const float value = min * (1.0f - unit) + max * unit;
  return std::clamp(value, min, max);
}

float Random::Value() {
  return BitsToUnit(NextUInt());
}

float Random::Range(float min, float max) {
  return UnitToRange(Value(), min, max);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Span up to 2^32 - 1, computed in 64 bits so INT_MIN..INT_MAX does not overflow.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  // 2^32 mod span raw values would make the low results more likely; draw again for those.
  const uint32_t rejected = (0u - span) % span;
  uint32_t bits = NextUInt();
  while (bits < rejected)
    bits = NextUInt();
  return static_cast<int>(static_cast<int64_t>(min) + (bits % span));
}

bool Random::Chance(float probability) {
  return Value() <= probability;
}

}  // namespace engine

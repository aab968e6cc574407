#pragma once
// The engine's seedable pseudo-random source; the engine owns one and hands it to whoever draws.
//
// Draw rules: a float range includes both ends, an integer range excludes its upper end, and a
// probability passes when one uniform draw from [0, 1] is less than or equal to it. The same seed
// gives the same sequence on every platform: the generator (xoshiro128**, seeded through
// splitmix64) and every mapping are written out here rather than taken from std:: distributions,
// whose output differs between standard libraries. Not for cryptographic use; not thread-safe.

#include <cstdint>

namespace engine {

class Random {
 public:
  // Any seed is valid, 0 included.
  explicit Random(uint64_t seed = 0);

  // Restarts the sequence; afterwards the draws equal those of a fresh Random(seed).
  void Seed(uint64_t seed);

  // Uniform in [0, 1] on a grid of 2^24 - 1 steps; 0 and 1 are both reachable. One draw.
  float Value();

  // Uniform in [min, max], both ends reachable; if max < min the two swap roles. One draw.
  float Range(float min, float max);

  // Uniform integer in [min, max), without modulo bias; any span up to the full int range works.
  // Returns min without drawing when max <= min. May take more than one draw (rejection).
  int Range(int min, int max);

  // True when Value() <= probability: 0 passes only for a draw of exactly 0, 1 always passes,
  // a negative probability never does. One draw.
  bool Chance(float probability);

  // The raw 32-bit output of the generator. One draw.
  uint32_t NextUInt();

  // The exact mappings used above, public so they can be checked at their ends without hunting
  // for a seed that produces an extreme draw.
  // Top 24 bits of `bits` as k / (2^24 - 1): 0 -> 0.0f, 0xFFFFFFFF -> 1.0f.
  static float BitsToUnit(uint32_t bits);
  // unit in [0, 1] onto [min, max] (swapped if max < min); 0 gives min and 1 gives max exactly,
  // and the result never leaves the range, not even for (-FLT_MAX, FLT_MAX).
  static float UnitToRange(float unit, float min, float max);

 private:
  uint32_t state_[4];
};

}  // namespace engine

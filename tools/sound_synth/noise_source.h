#pragma once
// The noise voices' random source: splitmix64, written out so that a clip's bytes depend only
// on its parameter file, not on a standard library's generators or the engine's own random
// source (whose retuning must not change shipped clips). Not for anything but audio noise.

#include <cstdint>

namespace sound_synth {

class NoiseSource {
 public:
  // Each (seed, voice, note) triple gets its own stream, so adding a voice to an effect leaves
  // the noise of the other voices as it was.
  NoiseSource(uint32_t seed, uint32_t voice, uint32_t note)
      : state_((uint64_t{seed} << 32) ^ (uint64_t{voice} << 16) ^ note) {}

  // Uniform in [-1, 1], both ends reachable, on a grid of 2^24 - 1 steps.
  double Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 40) / 8388607.5 - 1.0;
  }

 private:
  uint64_t state_;
};

}  // namespace sound_synth

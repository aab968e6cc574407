#pragma once
// A rendered mono clip as the game's mixer plays it: signed 16-bit samples at `sampleRate` Hz.

#include <cstdint>
#include <vector>

namespace sound_synth {

struct PcmClip {
  int sampleRate = 44100;
  std::vector<int16_t> samples;

  double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

}  // namespace sound_synth

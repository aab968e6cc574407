#pragma once
// What a person checks by ear, measured instead: is the clip there (loudness), does it clip
// (peak, samples at full scale), how long is it, and roughly how bright (zero crossings).

#include <cstddef>
#include <string>

#include "sound_synth/pcm_clip.h"

namespace sound_synth {

struct ClipStats {
  double seconds = 0.0;
  double peak = 0.0;                // largest |sample|, 1 = full scale
  double rms = 0.0;                 // over the whole clip, 1 = full scale
  double loudestRms = 0.0;          // over the loudest 10 ms: how loud a short click sounds
  size_t clipped = 0;               // samples at full scale (+32767 or -32768)
  double crossingsPerSecond = 0.0;  // sign changes per second; about twice the pitch of a tone
};

ClipStats Measure(const PcmClip& clip);

// One line: "0.120 s, peak -1.9 dBFS, RMS -14.2 dBFS (loudest 10 ms -8.0), 0 clipped, 1790 crossings/s".
std::string Describe(const ClipStats& stats);

}  // namespace sound_synth

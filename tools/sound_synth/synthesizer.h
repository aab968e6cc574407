#pragma once
// Turns an effect's parameters into sound. Deterministic: the same effect gives the same samples
// on every run (no clock, no shared random state; noise comes from the effect's seed).

#include <vector>

#include "platform/core/result.h"
#include "sound_synth/effect.h"
#include "sound_synth/pcm_clip.h"

namespace sound_synth {

// The mix before quantization, one value per sample at effect.sampleRate, full scale at +-1
// (it may exceed it: Render refuses that). Its length is the end of the last note's envelope.
std::vector<double> Mix(const Effect& effect);

// The mix as 16-bit PCM. Fails, naming the peak and where it is, if the mix goes beyond full
// scale: clipping is never applied silently, the file's volumes must come down instead.
engine::Result<PcmClip> Render(const Effect& effect);

}  // namespace sound_synth

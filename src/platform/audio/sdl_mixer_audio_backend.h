#pragma once
// The sound device, through SDL2_mixer: clips are decoded in full when loaded (WAV, or OGG), and
// each numbered source is one mixer channel.
//
// Opening takes SDL's audio subsystem and the mixer for the backend's life, at 44.1 kHz stereo
// with a buffer of 1024 frames (about 23 ms: short enough that a tap's click is heard with it).
// A machine without sound (no card, CI, a container) fails to open: OpenAudioOrSilence says so
// once and hands back the null twin, so the game goes on silent. SDL_AUDIODRIVER picks the
// driver as usual; tests use "dummy" (plays in real time, to nothing) and "disk" (writes the mixed
// output to SDL_DISKAUDIOFILE).
//
// The mixer is one per process: while one of these backends is open, opening another fails.
// Sources start as 8 channels and grow to the highest source played (at most kMaxSources; a
// source beyond it plays nothing). Volumes map onto the mixer's 0..128 steps. A clip played while
// the output is paused waits, paused, with the rest. Main thread only, like every backend.

#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/core/result.h"

namespace engine {

inline constexpr int kMaxSources = 64;

// The device, or why it could not be opened (SDL's or the mixer's message).
Result<std::unique_ptr<AudioBackend>> OpenSdlMixerAudio();

// The device when it opens; otherwise one warning with the reason, and a NullAudioBackend.
std::unique_ptr<AudioBackend> OpenAudioOrSilence();

}  // namespace engine

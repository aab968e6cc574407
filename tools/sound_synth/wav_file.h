#pragma once
// The WAV files the game's mixer loads: RIFF, one "fmt " chunk of integer PCM, mono, 16 bits,
// then one "data" chunk of little-endian samples. The bytes are laid out one by one, so the
// file is the same whatever the byte order of the machine that writes it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "sound_synth/pcm_clip.h"

namespace sound_synth {

// The whole file: a 44-byte header and the samples. Meant for clips of minutes at most (the
// RIFF sizes are 32-bit; the effect reader caps times well below that).
std::vector<uint8_t> EncodeWav(const PcmClip& clip);

// Writes EncodeWav(clip) to `path`, replacing the file. Every write and the final close are
// checked, so a full disk or a vanished directory is a failure with the system's reason, not a
// truncated clip reported as written. A failed write may leave a partial file behind.
engine::Status WriteWav(const std::string& path, const PcmClip& clip);

// Reads a file in the layout above (chunks other than "fmt " and "data" are skipped). Fails
// with the reason for anything else: compressed, stereo, other sample sizes, truncated files.
engine::Result<PcmClip> ReadWav(const std::string& path);

}  // namespace sound_synth

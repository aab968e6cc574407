#pragma once
// Reads an effect's parameter file (JSON). Every problem comes back as one line,
// "<file>: <field>: <reason>", naming the first offending field as a path such as
// voices[1].envelope.decay; fields the reader does not know are refused rather than ignored, so
// a misspelt name cannot silently fall back to a default.
//
// The file, with defaults in brackets (times in seconds, pitches in Hz, volumes 0 to 1):
//   description  free text [""]            sampleRate  8000 to 192000 [44100]
//   seed         0 to 4294967295 [1]       volume      master gain [1]
//   voices       one or more of:
//     waveform   "square" | "saw" | "sine" | "triangle" | "noise" (required)
//     duty       square only, 0.01 to 0.99 [0.5]
//     pitch      required; for noise, how often a new value is drawn
//     start      when the voice begins in the clip [0]
//     envelope   required: attack [0], sustain [0.1], punch [0], decay [0.1], decayCurve [1]
//     sweep      stages in time order: {at [0], slope octaves/s [0], jump semitones [0]}
//     vibrato    {depth semitones, rate Hz}
//     lowpass, highpass   {cutoff Hz (required), slope octaves/s [0], poles 1 to 4 [1]}
//     volume     [1]
//     notes      a sequence: {at (required), semitones [0], sustain [envelope's], volume [1]}

#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "sound_synth/effect.h"

namespace sound_synth {

// `name` is what error lines call the text (normally its file's path).
engine::Result<Effect> ParseEffect(std::string_view text, const std::string& name);

engine::Result<Effect> ReadEffectFile(const std::string& path);

}  // namespace sound_synth

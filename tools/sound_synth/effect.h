#pragma once
// What one sound effect is made of: one or more voices mixed into a mono clip.
//
// A voice is an oscillator whose pitch follows a path (stages of octave slopes, optional
// vibrato), passed through one-pole filters and shaped by an amplitude envelope. A voice plays
// once, or once per note of a short sequence (a jingle), each note restarting the oscillator,
// the filters and the envelope. Times are seconds, pitches Hz, volumes linear gains.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sound_synth {

enum class Waveform {
  kSquare,    // +1 for the first `duty` of each period, -1 for the rest (so not zero-mean unless 0.5)
  kSaw,       // rises from -1 to +1 over each period
  kSine,      // starts at 0 going up, so a note never starts with a step
  kTriangle,  // starts at 0 going up, peaks at a quarter period
  kNoise,     // a new uniform value in [-1, 1] every period: the pitch is the redraw rate
};

// Amplitude over one note, in seconds: a linear rise from silence to full (`attack`), a hold
// (`sustain`) that starts `punch` above full and falls back to it linearly, then a fall to
// silence (`decay`). `decayCurve` shapes the fall as (1 - x)^curve: 1 is a straight line,
// larger values drop quickly and linger (closer to a struck object). The envelope reaches
// exactly zero at its end, so a clip never ends on a step.
struct Envelope {
  double attack = 0.0;
  double sustain = 0.1;
  double punch = 0.0;
  double decay = 0.1;
  double decayCurve = 1.0;

  double Length() const { return attack + sustain + decay; }
  // The gain at `t` seconds after the note starts; 0 outside [0, Length()].
  double At(double t) const;
};

// One stage of a pitch path: from `at` seconds after the note starts, the pitch first jumps by
// `jump` semitones, then moves `slope` octaves per second until the next stage starts.
struct SweepStage {
  double at = 0.0;
  double slope = 0.0;
  double jump = 0.0;
};

// A periodic wobble of the pitch, `depth` semitones either way, `rate` times per second.
struct Vibrato {
  double depth = 0.0;
  double rate = 0.0;
};

// A cascade of `poles` identical one-pole filters (6 dB per octave each). A cutoff of 0 means
// no filter. The cutoff moves `slope` octaves per second from the note's start.
struct Filter {
  double cutoff = 0.0;
  double slope = 0.0;
  int poles = 1;

  bool IsOn() const { return cutoff > 0.0; }
};

// One note of a voice's sequence, `at` seconds after the voice's start, `semitones` away from
// the voice's pitch. `sustain`, when given, replaces the envelope's hold for this note.
struct Note {
  double at = 0.0;
  double semitones = 0.0;
  std::optional<double> sustain;
  double volume = 1.0;
};

struct Voice {
  Waveform waveform = Waveform::kSine;
  double duty = 0.5;              // square only: the high part of a period, in (0, 1)
  double pitch = 440.0;           // Hz at the note's start, before the sweep and the note's semitones
  std::vector<SweepStage> sweep;  // ordered by `at`; empty means a steady pitch
  Vibrato vibrato;
  Envelope envelope;
  Filter lowpass;
  Filter highpass;
  double volume = 1.0;
  double start = 0.0;       // seconds into the clip
  std::vector<Note> notes;  // empty means one note at the voice's start and pitch
};

struct Effect {
  std::string description;  // free text for whoever tunes the file; the synthesis ignores it
  int sampleRate = 44100;
  uint32_t seed = 1;  // seeds every noise voice; the same seed gives the same noise
  double volume = 1.0;
  std::vector<Voice> voices;
};

}  // namespace sound_synth

#include "sound_synth/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <numbers>

#include "sound_synth/noise_source.h"

namespace sound_synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

size_t SampleIndex(double seconds, int rate) {
  return static_cast<size_t>(std::llround(std::max(0.0, seconds) * rate));
}

// The pitch path's offset from the note's pitch, in octaves, `t` seconds into the note.
double SweepOctaves(const std::vector<SweepStage>& sweep, double t) {
  double octaves = 0.0;
  for (size_t i = 0; i < sweep.size() && sweep[i].at <= t; ++i) {
    const double end = i + 1 < sweep.size() ? std::min(t, sweep[i + 1].at) : t;
    octaves += sweep[i].jump / 12.0 + sweep[i].slope * (end - sweep[i].at);
  }
  return octaves;
}

// Smooths the step of a square or saw edge over the sample on either side of it, so that edges
// that fall between samples do not fold high partials back down as audible whistles. `phase`
// is the distance past the edge in periods, `step` the phase advance of one sample.
double EdgeCorrection(double phase, double step) {
  if (phase < step) {
    const double x = phase / step;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - step) {
    const double x = (phase - 1.0) / step;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

double Wrap(double phase) {
  return phase - std::floor(phase);
}

class Oscillator {
 public:
  Oscillator(const Voice& voice, NoiseSource noise) : voice_(voice), noise_(noise), held_(noise_.Next()) {}

  // The value at the current phase, then one sample's advance of `step` periods.
  double Next(double step) {
    double value = 0.0;
    switch (voice_.waveform) {
      case Waveform::kSine:
        value = std::sin(kTwoPi * phase_);
        break;
      case Waveform::kTriangle:
        value = phase_ < 0.25 ? 4.0 * phase_ : phase_ < 0.75 ? 2.0 - 4.0 * phase_ : 4.0 * phase_ - 4.0;
        break;
      case Waveform::kSaw: {
        // Half a period ahead, so the note starts at 0 rather than on the edge.
        const double p = Wrap(phase_ + 0.5);
        value = 2.0 * p - 1.0 - EdgeCorrection(p, step);
        break;
      }
      case Waveform::kSquare:
        value = (phase_ < voice_.duty ? 1.0 : -1.0) + EdgeCorrection(phase_, step) -
                EdgeCorrection(Wrap(phase_ - voice_.duty), step);
        break;
      case Waveform::kNoise:
        value = held_;
        break;
    }
    phase_ += step;
    if (phase_ >= 1.0) {
      phase_ -= 1.0;
      if (voice_.waveform == Waveform::kNoise) held_ = noise_.Next();
    }
    return value;
  }

 private:
  const Voice& voice_;
  NoiseSource noise_;
  double held_;
  double phase_ = 0.0;
};

// A cascade of one-pole low-pass sections; a high-pass section keeps what its low-pass removes.
class FilterChain {
 public:
  FilterChain(const Filter& filter, bool highPass, int rate)
      : filter_(filter), highPass_(highPass), rate_(rate), state_(filter.IsOn() ? filter.poles : 0, 0.0) {}

  double Next(double x, double t) {
    if (state_.empty()) return x;
    const double cutoff = std::clamp(filter_.cutoff * std::exp2(filter_.slope * t), 10.0, 0.49 * rate_);
    const double a = 1.0 - std::exp(-kTwoPi * cutoff / rate_);
    for (double& low : state_) {
      low += a * (x - low);
      x = highPass_ ? x - low : low;
    }
    return x;
  }

 private:
  const Filter& filter_;
  bool highPass_;
  int rate_;
  std::vector<double> state_;
};

void AddNote(const Effect& effect, const Voice& voice, const Note& note, NoiseSource noise,
             std::vector<double>& mix) {
  const int rate = effect.sampleRate;
  Envelope envelope = voice.envelope;
  if (note.sustain) envelope.sustain = *note.sustain;
  const size_t first = SampleIndex(voice.start + note.at, rate);
  const size_t length = SampleIndex(envelope.Length(), rate);
  if (mix.size() < first + length) mix.resize(first + length, 0.0);

  // Tonal waves stay below 0.45 of the rate, where they still have a few samples per period;
  // noise may redraw on every sample.
  const double highest = voice.waveform == Waveform::kNoise ? rate : 0.45 * rate;
  const double gain = voice.volume * note.volume * effect.volume;
  Oscillator oscillator(voice, noise);
  FilterChain lowpass(voice.lowpass, false, rate);
  FilterChain highpass(voice.highpass, true, rate);
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / rate;
    double semitones = note.semitones;
    if (voice.vibrato.depth != 0.0)
      semitones += voice.vibrato.depth * std::sin(kTwoPi * voice.vibrato.rate * t);
    const double pitch = voice.pitch * std::exp2(semitones / 12.0 + SweepOctaves(voice.sweep, t));
    const double step = std::clamp(pitch, 1.0, highest) / rate;
    const double wave = highpass.Next(lowpass.Next(oscillator.Next(step), t), t);
    mix[first + i] += wave * envelope.At(t) * gain;
  }
}

}  // namespace

std::vector<double> Mix(const Effect& effect) {
  std::vector<double> mix;
  for (size_t v = 0; v < effect.voices.size(); ++v) {
    const Voice& voice = effect.voices[v];
    if (voice.notes.empty()) {
      AddNote(effect, voice, Note{}, NoiseSource(effect.seed, static_cast<uint32_t>(v), 0), mix);
      continue;
    }
    for (size_t n = 0; n < voice.notes.size(); ++n) {
      AddNote(effect, voice, voice.notes[n],
              NoiseSource(effect.seed, static_cast<uint32_t>(v), static_cast<uint32_t>(n)), mix);
    }
  }
  return mix;
}

engine::Result<PcmClip> Render(const Effect& effect) {
  const std::vector<double> mix = Mix(effect);
  const auto loudest =
      std::max_element(mix.begin(), mix.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
  if (loudest != mix.end() && std::abs(*loudest) > 1.0) {
    char reason[128];
    std::snprintf(reason, sizeof reason, "the mix reaches %.2f times full scale at %.3f s; lower the volumes",
                  std::abs(*loudest), static_cast<double>(loudest - mix.begin()) / effect.sampleRate);
    return engine::Result<PcmClip>::Fail(reason);
  }
  PcmClip clip;
  clip.sampleRate = effect.sampleRate;
  clip.samples.reserve(mix.size());
  for (const double x : mix)
    clip.samples.push_back(static_cast<int16_t>(std::lround(x * 32767.0)));
  return engine::Result<PcmClip>::Ok(std::move(clip));
}

}  // namespace sound_synth

/*
 * Measures a clip in one pass, then formats the figures as text. Measure keeps sums of squares for
 * the whole clip and for a sliding 10 ms window; Describe turns the linear levels into decibels.
 */
#include "sound_synth/clip_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sound_synth {
namespace {

// Silence has no finite level, so 0 gives minus infinity; 0.5 gives about -6.0.
double Decibels(double level) {
  return level > 0.0 ? 20.0 * std::log10(level) : -INFINITY;
}

}  // namespace

ClipStats Measure(const PcmClip& clip) {
  ClipStats stats;
  const size_t n = clip.samples.size();
  if (n == 0 || clip.sampleRate <= 0) return stats;
  stats.seconds = clip.Seconds();
  const size_t window = std::max<size_t>(1, static_cast<size_t>(clip.sampleRate / 100));
  double sum = 0.0;
  double windowSum = 0.0;
  double loudestWindowSum = 0.0;
  size_t crossings = 0;
  int lastSign = 0;
  for (size_t i = 0; i < n; ++i) {
    const int s = clip.samples[i];
    const double x = s / 32768.0;
    stats.peak = std::max(stats.peak, std::abs(s) / 32767.0);
    if (s >= 32767 || s <= -32768) ++stats.clipped;
    sum += x * x;
    windowSum += x * x;
    // Drops the sample that just left the window: at 44100 Hz it holds 441, so i = 441 removes
    // sample 0.
    if (i >= window) windowSum -= (clip.samples[i - window] / 32768.0) * (clip.samples[i - window] / 32768.0);
    loudestWindowSum = std::max(loudestWindowSum, windowSum);
    const int sign = (s > 0) - (s < 0);
    // Zeros keep the last sign: 5, 0, -5 is one crossing and 5, 0, 5 is none.
    if (sign != 0) {
      if (lastSign != 0 && sign != lastSign) ++crossings;
      lastSign = sign;
    }
  }
  stats.rms = std::sqrt(sum / n);
  // A clip shorter than the window is averaged over its own length.
  stats.loudestRms = std::sqrt(std::max(0.0, loudestWindowSum) / std::min(n, window));
  stats.crossingsPerSecond = crossings / stats.seconds;
  return stats;
}

std::string Describe(const ClipStats& stats) {
  char line[160];
  std::snprintf(line, sizeof line,
                "%.3f s, peak %.1f dBFS, RMS %.1f dBFS (loudest 10 ms %.1f), %zu clipped, %.0f crossings/s",
                stats.seconds, Decibels(stats.peak), Decibels(stats.rms), Decibels(stats.loudestRms),
                stats.clipped, stats.crossingsPerSecond);
  return line;
}

}  // namespace sound_synth

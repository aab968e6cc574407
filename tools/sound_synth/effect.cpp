/*
 * Finds the gain by taking finished stages off `t`; the strict comparisons skip zero-length stages
 * before dividing by them.
 */
#include "sound_synth/effect.h"

#include <cmath>

namespace sound_synth {

double Envelope::At(double t) const {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  t -= attack;
  if (t < sustain) return 1.0 + punch * (1.0 - t / sustain);
  t -= sustain;
  if (t < decay) return std::pow(1.0 - t / decay, decayCurve);
  return 0.0;
}

}  // namespace sound_synth

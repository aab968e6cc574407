/*
 * Prints a recorded haptics event as the call that caused it, such as "Preset(MediumImpact)" or
 * "StartContinuous(0.5, 1, 2 s)", showing only the fields its kind uses.
 */
#include "platform/services/recording_haptics_backend.h"

namespace engine {

std::ostream& operator<<(std::ostream& os, const HapticsEvent& e) {
  switch (e.kind) {
    case HapticsEvent::Kind::SetActive:
      return os << "SetActive(" << (e.active ? "true" : "false") << ")";
    case HapticsEvent::Kind::Preset:
      return os << "Preset(" << HapticPresetName(e.preset) << ")";
    case HapticsEvent::Kind::StartContinuous:
      return os << "StartContinuous(" << e.intensity << ", " << e.sharpness << ", " << e.durationSeconds
                << " s)";
    case HapticsEvent::Kind::StopContinuous:
      return os << "StopContinuous";
  }
  // Reached only by a kind outside the enumerators, which prints nothing.
  return os;
}

}  // namespace engine

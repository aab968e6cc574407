#pragma once
// A haptics backend that feels like nothing and writes down what it was asked,
// in order and with the values as given (unclamped), for tests of the game's
// vibration feedback. It plays whether or not it was switched on: the switch
// is one more recorded call.

#include <ostream>
#include <vector>

#include "platform/services/haptics_backend.h"

namespace engine {

struct HapticsEvent {
  enum class Kind { SetActive, Preset, StartContinuous, StopContinuous };

  static HapticsEvent Switched(bool active) { return {Kind::SetActive, active}; }
  static HapticsEvent Played(HapticPreset preset) { return {Kind::Preset, false, preset}; }
  static HapticsEvent Started(float intensity, float sharpness, float durationSeconds) {
    return {Kind::StartContinuous, false, HapticPreset::None, intensity, sharpness, durationSeconds};
  }
  static HapticsEvent Stopped() { return {Kind::StopContinuous}; }

  bool operator==(const HapticsEvent&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const HapticsEvent& e);

  Kind kind = Kind::Preset;
  bool active = false;                       // SetActive only
  HapticPreset preset = HapticPreset::None;  // Preset only
  float intensity = 0, sharpness = 0;        // StartContinuous only
  float durationSeconds = 0;                 // StartContinuous only
};

class RecordingHapticsBackend final : public HapticsBackend {
 public:
  void SetActive(bool active) override { events_.push_back(HapticsEvent::Switched(active)); }
  void PlayPreset(HapticPreset preset) override { events_.push_back(HapticsEvent::Played(preset)); }
  void StartContinuous(float intensity, float sharpness, float durationSeconds) override {
    events_.push_back(HapticsEvent::Started(intensity, sharpness, durationSeconds));
  }
  void StopContinuous() override { events_.push_back(HapticsEvent::Stopped()); }

  const std::vector<HapticsEvent>& Events() const { return events_; }

 private:
  std::vector<HapticsEvent> events_;
};

}  // namespace engine

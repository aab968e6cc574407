#pragma once
// The device's haptics: short preset impacts, and one continuous effect that
// runs for a duration or until stopped.
//
// Presets never fall back to a plain vibration on a device without haptics:
// on such hardware the calls do nothing. (A desktop has no haptics of its
// own; its backend plays the presets on a gamepad's rumble instead, see
// gamepad_rumble_haptics_backend.h.) The continuous effect runs at the intensity and sharpness
// given (no further scaling) and has no preset to fall back to either.
// Main thread only.

#include <string_view>

namespace engine {

enum class HapticPreset {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None,  // plays nothing
};

// The preset's name as written above ("MediumImpact"), for log lines.
std::string_view HapticPresetName(HapticPreset preset);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;

  // The service plays nothing until switched on; the game switches it on at
  // start-up. Switching it off stops a running continuous effect.
  virtual void SetActive(bool active) = 0;

  virtual void PlayPreset(HapticPreset preset) = 0;

  // Starts the continuous effect, replacing one that is running. Intensity
  // and sharpness run from 0 to 1 (values outside are clamped); a duration
  // of 0 seconds or less plays nothing.
  virtual void StartContinuous(float intensity, float sharpness, float durationSeconds) = 0;
  // Stops the continuous effect; nothing running is not an error.
  virtual void StopContinuous() = 0;

  // Once a frame, with the frame's real seconds (Services calls it in the input phase), for
  // backends whose effects run over time, such as a preset of several pulses.
  virtual void Advance(float /*realSeconds*/) {}
};

// Feels like nothing: headless runs and tests that do not check haptics.
class NullHapticsBackend final : public HapticsBackend {
 public:
  void SetActive(bool) override {}
  void PlayPreset(HapticPreset) override {}
  void StartContinuous(float, float, float) override {}
  void StopContinuous() override {}
};

}  // namespace engine

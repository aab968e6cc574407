#pragma once
// Haptics on a desktop: a gamepad's rumble stands in for the phone's haptic engine.
//
// Each preset plays as one or more rumble pulses on the gamepad used last. A pulse sets the
// low-frequency (heavy, left) and high-frequency (light, right) motors, each 0..1 of full
// strength, for its length; SDL stops it when that runs out. The mapping:
//
//   preset        pulses (low, high, length)                       feels like
//   Selection     (0,    0.30, 25 ms)                              a faint tick
//   LightImpact   (0.25, 0.25, 40 ms)                              a light tap
//   SoftImpact    (0.40, 0,    60 ms)                              a dull thud
//   MediumImpact  (0.50, 0.50, 80 ms)                              a knock
//   RigidImpact   (0.20, 0.90, 40 ms)                              a sharp click
//   HeavyImpact   (1,    0.80, 160 ms)                             a slam
//   Success       (0.50, 0.50, 70 ms), 80 ms gap, (0.70, 0.70, 90 ms)   two rising pulses
//   Warning       (0.70, 0.30, 120 ms), 100 ms gap, the same again  two even pulses
//   Failure       three of (0.90, 0.40, 100 ms), 80 ms gaps          a long shake
//   None          nothing
//
// The continuous effect is one pulse for its duration: the low motor at the intensity, the high
// motor at the intensity times the sharpness (a sharper effect buzzes more). A new preset or
// effect replaces whatever is still playing; StopContinuous stops the motors only while the
// continuous effect is what plays.
//
// "Used last": every frame (Advance) the open game controllers are read, and the last one with a
// stick off rest or a button down is the one that rumbles; before any is used, the first open
// one. Controllers are opened by the input (platform/input/sdl_input.h); with none open, or
// without SDL's game-controller subsystem, nothing plays. The backend plays nothing until
// switched on, and switching it off stops the motors. Pulses after the first start in the
// Advance in which they are due, so the gaps are as even as the frames are.

#include <cstdint>
#include <vector>

#include "platform/services/haptics_backend.h"

namespace engine {

struct RumblePulse {
  float start = 0;  // seconds after the preset was played
  float low = 0, high = 0;
  float seconds = 0;

  bool operator==(const RumblePulse&) const = default;
};

// The pulses of a preset, as in the table above.
std::vector<RumblePulse> RumblePattern(HapticPreset preset);

class GamepadRumbleHapticsBackend final : public HapticsBackend {
 public:
  GamepadRumbleHapticsBackend() = default;
  ~GamepadRumbleHapticsBackend() override;
  GamepadRumbleHapticsBackend(const GamepadRumbleHapticsBackend&) = delete;
  GamepadRumbleHapticsBackend& operator=(const GamepadRumbleHapticsBackend&) = delete;

  void SetActive(bool active) override;
  void PlayPreset(HapticPreset preset) override;
  void StartContinuous(float intensity, float sharpness, float durationSeconds) override;
  void StopContinuous() override;
  void Advance(float realSeconds) override;

 private:
  void Play(std::vector<RumblePulse> pulses, bool continuous);
  void IssueDue();
  void Silence();
  // SDL's instance id of the controller to rumble, or -1.
  int32_t Target();

  bool active_ = false;
  double clock_ = 0;  // real seconds advanced
  double playedAt_ = 0;
  std::vector<RumblePulse> pending_;  // not yet issued, in start order
  bool continuous_ = false;           // what plays is the continuous effect
  double playingUntil_ = 0;
  int32_t lastUsed_ = -1;
  int32_t rumbling_ = -1;  // the controller the current pattern plays on
};

}  // namespace engine

#pragma once
// The game's front end to the device's haptics: preset impacts gated by the vibration switch,
// each written to the log as "Vibration <kind>" (at debug level, so a normal run's stderr stays
// quiet), and a continuous effect, which the switch does not gate. Every operation fits a
// channel or callback list of the scene or a template.

#include "platform/core/component.h"
#include "platform/services/haptics_backend.h"
#include "platform/shared/shared.h"

namespace Velmora::Managers {

class VibrationBehaviour : public engine::Component {
 public:
  engine::SharedBool* vibrationStatus = nullptr;  // the vibration switch, true = on
  float loopInstensity = 0.2f;                    // 0..1
  float loopSharpness = 0.75f;                    // 0..1
  float loopDuration = 1;                         // seconds

  // Switches the haptics service on.
  void Start() override;

  void Soft() { StartVibration(engine::HapticPreset::SoftImpact); }
  void Medium() { StartVibration(engine::HapticPreset::MediumImpact); }
  void Heavy() { StartVibration(engine::HapticPreset::HeavyImpact); }
  void Light() { StartVibration(engine::HapticPreset::LightImpact); }
  void Custom(engine::HapticPreset kind) { StartVibration(kind); }

  void StartLoop();
  void CustomLoop(float intensity, float sharpness, float duration);
  void StopLoop();

  // vibrationStatus.
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 protected:
  void StartVibration(engine::HapticPreset kind);
};

}  // namespace Velmora::Managers

/*
 * Passes vibration requests on to the engine's haptics service, with every preset going through
 * one shared check and the continuous effect bypassing it.
 */
#include "services/vibration_behaviour.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/reference_check.h"
#include "platform/services/services.h"

namespace Velmora::Managers {

void VibrationBehaviour::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("vibrationStatus", vibrationStatus);
}

void VibrationBehaviour::Start() {
  engine::Services::Of(engine()).Haptics().SetActive(true);
}

void VibrationBehaviour::StartVibration(engine::HapticPreset kind) {
  // The switch is read at each request, so turning it off blocks later presets but does not end a
  // running loop; StopLoop does that.
  if (!vibrationStatus->Value()) return;
  engine::Services::Of(engine()).Haptics().PlayPreset(kind);
  engine::Log::Debug("Vibration " + std::string(engine::HapticPresetName(kind)));
}

void VibrationBehaviour::StartLoop() {
  // The fields are read at this call, so later edits reach only the next StartLoop.
  CustomLoop(loopInstensity, loopSharpness, loopDuration);
}

void VibrationBehaviour::CustomLoop(float intensity, float sharpness, float duration) {
  engine::Services::Of(engine()).Haptics().StartContinuous(intensity, sharpness, duration);
}

void VibrationBehaviour::StopLoop() {
  engine::Services::Of(engine()).Haptics().StopContinuous();
}

}  // namespace Velmora::Managers

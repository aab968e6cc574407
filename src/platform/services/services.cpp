/*
 * Ties the per-frame backend hook to this object's lifetime; backends are looked up each frame, so
 * swaps take effect.
 */
#include "platform/services/services.h"

namespace engine {

Services::Services(Engine& engine) : engine_(engine) {
  hook_ = engine.AddPhaseHook(FramePhase::Input, [this](float realSeconds) {
    Haptics().Advance(realSeconds);
    SocialSdk().Advance(realSeconds);
  });
}

Services::~Services() {
  engine_.RemovePhaseHook(hook_);
}

}  // namespace engine

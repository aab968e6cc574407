#include "services/social_sdk_init.h"

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "platform/services/services.h"

namespace {

// Where an engine keeps its one SocialSdkInit.
struct SocialSdkInitSlot final : engine::EngineSystem {
  explicit SocialSdkInitSlot(engine::Engine&) {}
  engine::Handle<SocialSdkInit> instance;
};

}  // namespace

SocialSdkInit* SocialSdkInit::Instance(engine::Engine& engine) {
  SocialSdkInitSlot* slot = engine.FindSystem<SocialSdkInitSlot>();
  return slot ? slot->instance.Get() : nullptr;
}

void SocialSdkInit::Awake() {
  engine::Handle<SocialSdkInit>& instance = engine().System<SocialSdkInitSlot>().instance;
  if (instance && instance.Get() != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  survivesSceneLoads_ = true;
  InitializeOrActivate();
}

void SocialSdkInit::OnApplicationPause(bool paused) {
  if (paused || Instance(engine()) != this) return;
  InitializeOrActivate();
}

void SocialSdkInit::InitializeOrActivate() {
  engine::SocialSdkBackend& sdk = engine::Services::Of(engine()).SocialSdk();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    return;
  }
  // The SDK calls back into itself only: the completion may come after this component is gone.
  sdk.Initialize([&sdk] { sdk.ActivateApp(); });
}

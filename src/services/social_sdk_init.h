#pragma once
// Starts the social and attribution SDK and tells it each time the app becomes active: once at
// start (after initialisation when the SDK is not up yet) and once per return from the
// background (a resume of the app's pause).
//
// One instance per engine: a copy created while another lives destroys its own object at once,
// before it asks the SDK anything. The instance survives scene loads. An initialisation that
// never completes reports no activation, and the next resume asks again, since the SDK still
// says it is not initialised; every request's completion reports one activation.

#include "platform/core/component.h"
#include "platform/core/engine.h"

class SocialSdkInit : public engine::Component {
 public:
  // The one live instance of `engine`, or null.
  static SocialSdkInit* Instance(engine::Engine& engine);

  void Awake() override;
  void OnApplicationPause(bool paused) override;

  bool SurvivesSceneLoads() const { return survivesSceneLoads_; }

 private:
  void InitializeOrActivate();

  bool survivesSceneLoads_ = false;
};

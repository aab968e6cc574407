#pragma once
// The social SDK's stand-in on a desktop: no network and no account, only the SDK's timing.
//
// Initialisation completes at the first Advance after the request, in the input phase of the
// next frame, so the game's start-up meets the same order of events a real SDK gives it;
// every request made until then completes together, in the order made, and later requests
// complete at once. Once initialised, each app activation calls `onActivation` (the app writes
// it to the analytics log as its own kind of line); an activation before that is dropped, as a
// real SDK that is not up yet would drop it.

#include <functional>
#include <vector>

#include "platform/services/social_sdk_backend.h"

namespace engine {

class LocalSocialSdkBackend final : public SocialSdkBackend {
 public:
  // `onActivation` may be empty.
  explicit LocalSocialSdkBackend(std::function<void()> onActivation = {});

  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> onComplete) override;
  void ActivateApp() override;
  void Advance(float realSeconds) override;

 private:
  std::function<void()> onActivation_;
  std::vector<std::function<void()>> pending_;
  bool initialized_ = false;
};

}  // namespace engine

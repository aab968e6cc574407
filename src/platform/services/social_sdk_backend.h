#pragma once
// The social and attribution SDK: started once, then told each time the app
// becomes active (at start and on every return from the background).
//
// Initialisation is asynchronous: the completion runs later on the main
// thread, or before Initialize returns when the SDK can finish at once. One
// that never completes never calls it, and IsInitialized stays false, so a
// caller may ask again; every request's completion is called once the SDK is
// up. Main thread only.

#include <functional>

namespace engine {

class SocialSdkBackend {
 public:
  virtual ~SocialSdkBackend() = default;

  virtual bool IsInitialized() const = 0;
  // `onComplete` may be empty.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  // Reports that the app is active now. Before initialisation the SDK may drop it.
  virtual void ActivateApp() = 0;

  // Once a frame, with the frame's real seconds (Services calls it in the input phase): where an
  // SDK that completes later does its work on the main thread.
  virtual void Advance(float /*realSeconds*/) {}
};

// Talks to nobody: initialisation completes at once, inside Initialize, and
// activations go nowhere.
class NullSocialSdkBackend final : public SocialSdkBackend {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> onComplete) override {
    initialized_ = true;
    if (onComplete) onComplete();
  }
  void ActivateApp() override {}

 private:
  bool initialized_ = false;
};

}  // namespace engine

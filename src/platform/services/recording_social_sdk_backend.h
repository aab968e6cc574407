#pragma once
// A social SDK that talks to nobody and writes down the game's calls, for
// tests of the start-up. Initialisation completes only when the test says so
// (CompleteInitialization), so a test can pause and resume the app while the
// SDK is still starting.

#include <functional>
#include <vector>

#include "platform/services/social_sdk_backend.h"

namespace engine {

enum class SocialSdkCall { Initialize, ActivateApp };

class RecordingSocialSdkBackend final : public SocialSdkBackend {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> onComplete) override;
  void ActivateApp() override { calls_.push_back(SocialSdkCall::ActivateApp); }

  // The SDK comes up: every completion asked for so far runs, in the order
  // asked. Later Initialize calls complete at once.
  void CompleteInitialization();

  const std::vector<SocialSdkCall>& Calls() const { return calls_; }
  // Initialize calls whose completion has not run yet.
  int PendingInitializations() const { return static_cast<int>(pending_.size()); }

 private:
  std::vector<SocialSdkCall> calls_;
  std::vector<std::function<void()>> pending_;
  bool initialized_ = false;
};

}  // namespace engine

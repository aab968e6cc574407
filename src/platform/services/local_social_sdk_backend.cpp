#include "platform/services/local_social_sdk_backend.h"

#include <utility>

namespace engine {

LocalSocialSdkBackend::LocalSocialSdkBackend(std::function<void()> onActivation)
    : onActivation_(std::move(onActivation)) {}

void LocalSocialSdkBackend::Initialize(std::function<void()> onComplete) {
  if (initialized_) {
    if (onComplete) onComplete();
    return;
  }
  pending_.push_back(std::move(onComplete));
}

void LocalSocialSdkBackend::ActivateApp() {
  if (initialized_ && onActivation_) onActivation_();
}

void LocalSocialSdkBackend::Advance(float) {
  if (initialized_ || pending_.empty()) return;
  initialized_ = true;
  // Taken out first: a completion may ask again, and is then answered at once.
  std::vector<std::function<void()>> completions = std::exchange(pending_, {});
  for (std::function<void()>& done : completions) {
    if (done) done();
  }
}

}  // namespace engine

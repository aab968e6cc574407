#include "platform/services/recording_social_sdk_backend.h"

#include <utility>

namespace engine {

void RecordingSocialSdkBackend::Initialize(std::function<void()> onComplete) {
  calls_.push_back(SocialSdkCall::Initialize);
  if (initialized_) {
    if (onComplete) onComplete();
    return;
  }
  pending_.push_back(std::move(onComplete));
}

void RecordingSocialSdkBackend::CompleteInitialization() {
  initialized_ = true;
  // Taken out first: a completion may ask for more (and is then answered at once).
  std::vector<std::function<void()>> completions = std::exchange(pending_, {});
  for (std::function<void()>& done : completions) {
    if (done) done();
  }
}

}  // namespace engine

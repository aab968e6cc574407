/*
 * Supplies a set of do-nothing backends and swaps a set's backends into an engine for a scope. The
 * attachment remembers the raw pointers in use before it and puts them back when destroyed, so
 * nested attachments must end in reverse order.
 */
#include "platform/app/backend_set.h"

#include "platform/audio/audio.h"
#include "platform/services/services.h"

namespace engine {

BackendSet BackendSet::Null() {
  BackendSet set;
  set.audio = std::make_unique<NullAudioBackend>();
  set.haptics = std::make_unique<NullHapticsBackend>();
  set.analytics = std::make_unique<NullAnalyticsBackend>();
  set.socialSdk = std::make_unique<NullSocialSdkBackend>();
  return set;
}

// The initializers read the current pointers before the body replaces them; reading later would
// save the new set's own backends.
BackendAttachment::BackendAttachment(Engine& engine, BackendSet& set)
    : engine_(engine),
      audio_(engine.System<Audio>().Attached()),
      haptics_(Services::Of(engine).AttachedHaptics()),
      analytics_(Services::Of(engine).AttachedAnalytics()),
      socialSdk_(Services::Of(engine).AttachedSocialSdk()) {
  engine.System<Audio>().SetBackend(set.audio.get());
  Services& services = Services::Of(engine);
  services.SetHaptics(set.haptics.get());
  services.SetAnalytics(set.analytics.get());
  services.SetSocialSdk(set.socialSdk.get());
}

BackendAttachment::~BackendAttachment() {
  engine_.System<Audio>().SetBackend(audio_);
  Services& services = Services::Of(engine_);
  services.SetHaptics(haptics_);
  services.SetAnalytics(analytics_);
  services.SetSocialSdk(socialSdk_);
}

}  // namespace engine

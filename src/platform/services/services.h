#pragma once
// Where components reach the engine's haptics, analytics and social SDK:
//
//   engine::Services::Of(engine()).Haptics().PlayPreset(engine::HapticPreset::MediumImpact);
//
// Every engine starts on its own null twins, so game code never checks for a
// missing service; a host (or a test) attaches real or recording backends. The
// pointers are not owned: an attached backend must outlive the engine's use of
// it, or be detached (Set...(nullptr)) first. The hosts attach their backend set
// for the run and detach it afterwards (platform/app/backend_set.h). Audio has
// its own system in platform/audio, one area below this one.

#include "platform/core/engine.h"
#include "platform/services/analytics_backend.h"
#include "platform/services/haptics_backend.h"
#include "platform/services/social_sdk_backend.h"

namespace engine {

class Services final : public EngineSystem {
 public:
  // Advances the attached haptics and social SDK once a frame, in the input phase.
  explicit Services(Engine& engine);
  ~Services() override;
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  static Services& Of(Engine& engine) { return engine.System<Services>(); }

  HapticsBackend& Haptics() { return haptics_ ? *haptics_ : nullHaptics_; }
  AnalyticsBackend& Analytics() { return analytics_ ? *analytics_ : nullAnalytics_; }
  SocialSdkBackend& SocialSdk() { return social_ ? *social_ : nullSocial_; }

  // What is attached, null while the null twin serves.
  HapticsBackend* AttachedHaptics() const { return haptics_; }
  AnalyticsBackend* AttachedAnalytics() const { return analytics_; }
  SocialSdkBackend* AttachedSocialSdk() const { return social_; }

  // Null goes back to the null twin.
  void SetHaptics(HapticsBackend* backend) { haptics_ = backend; }
  void SetAnalytics(AnalyticsBackend* backend) { analytics_ = backend; }
  void SetSocialSdk(SocialSdkBackend* backend) { social_ = backend; }

 private:
  Engine& engine_;
  int hook_ = 0;
  NullHapticsBackend nullHaptics_;
  NullAnalyticsBackend nullAnalytics_;
  NullSocialSdkBackend nullSocial_;
  HapticsBackend* haptics_ = nullptr;
  AnalyticsBackend* analytics_ = nullptr;
  SocialSdkBackend* social_ = nullptr;
};

}  // namespace engine

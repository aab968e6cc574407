/*
 * Starts from the null backends and replaces those the run calls for: sound and rumble by place,
 * analytics and the social SDK by whether there is a log path.
 */
#include "app/service_backends.h"

#include <memory>

#include "platform/audio/sdl_mixer_audio_backend.h"
#include "platform/core/log.h"
#include "platform/services/gamepad_rumble_haptics_backend.h"
#include "platform/services/jsonl_analytics_backend.h"
#include "platform/services/local_social_sdk_backend.h"

std::filesystem::path AnalyticsLogPath(const CommandLine& options, RunPlace place) {
  // The order sets the precedence: off beats a given path, and a given path beats the headless
  // default of no log.
  if (options.analyticsOff) return {};
  if (!options.analyticsPath.empty()) return options.analyticsPath;
  if (place == RunPlace::Headless) return {};
  return engine::DefaultAnalyticsPath();
}

engine::BackendSet MakeServiceBackends(const CommandLine& options, RunPlace place) {
  engine::BackendSet set = engine::BackendSet::Null();
  if (place == RunPlace::Window) {
    set.audio = engine::OpenAudioOrSilence();
    set.haptics = std::make_unique<engine::GamepadRumbleHapticsBackend>();
  }
  const std::filesystem::path log = AnalyticsLogPath(options, place);
  if (log.empty()) {
    // Warns only when the default path came back empty, not when the log was turned off.
    if (place == RunPlace::Window && !options.analyticsOff)
      engine::Log::Warning("no state directory (HOME is not set): progression events are not recorded");
    return set;
  }
  auto analytics = std::make_unique<engine::JsonlAnalyticsBackend>(log);
  // Taken before the move, since the SDK's callback needs the recorder after the set owns it.
  engine::JsonlAnalyticsBackend* recorder = analytics.get();
  set.analytics = std::move(analytics);
  // The set destroys the SDK before the log it writes to.
  set.socialSdk =
      std::make_unique<engine::LocalSocialSdkBackend>([recorder] { recorder->RecordAppActivation(); });
  return set;
}

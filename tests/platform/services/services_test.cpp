/*
 * Checks how calls made through Services::Of(engine) reach the backend behind each service.
 * Recording twins for haptics and analytics are attached by pointer, driven through the Services
 * accessors and then asked for their event lists, which are compared whole, so order, arguments
 * and stray calls all count. The social SDK tests cover two ways of starting up: a recording twin
 * that holds its completions until CompleteInitialization, and the default null twin that
 * completes inside Initialize. The name functions used in log lines are compared as plain text.
 */
#include "platform/services/services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/recording_analytics_backend.h"
#include "platform/services/recording_haptics_backend.h"
#include "platform/services/recording_social_sdk_backend.h"

namespace engine::testing {
namespace {

TEST(Services, CallsReachTheAttachedRecordingTwinsInOrder) {
  Engine engine;
  RecordingHapticsBackend haptics;
  RecordingAnalyticsBackend analytics;
  Services& services = Services::Of(engine);
  services.Haptics().PlayPreset(HapticPreset::HeavyImpact);  // the null twin: goes nowhere
  services.SetHaptics(&haptics);
  services.SetAnalytics(&analytics);

  services.Haptics().SetActive(true);
  services.Haptics().PlayPreset(HapticPreset::MediumImpact);
  services.Haptics().StartContinuous(0.2f, 0.75f, 1);
  services.Haptics().StopContinuous();
  services.Analytics().Initialize();
  services.Analytics().SendProgressionEvent(ProgressionStatus::Start, "world_001", "", "");
  services.Analytics().SendProgressionEvent(ProgressionStatus::Complete, "", "level_012", "x");

  // The HeavyImpact sent before SetHaptics must be absent here: attaching a twin does not replay
  // what the null twin swallowed.
  EXPECT_EQ(haptics.Events(),
            (std::vector<HapticsEvent>{HapticsEvent::Switched(true),
                                       HapticsEvent::Played(HapticPreset::MediumImpact),
                                       HapticsEvent::Started(0.2f, 0.75f, 1), HapticsEvent::Stopped()}));
  // Initialize has its own counter and adds no entry to Events(), so the list below holds the two
  // progression events alone, with their empty strings kept as passed.
  EXPECT_EQ(analytics.InitializeCalls(), 1);
  EXPECT_EQ(analytics.Events(),
            (std::vector<ProgressionEvent>{{ProgressionStatus::Start, "world_001", "", ""},
                                           {ProgressionStatus::Complete, "", "level_012", "x"}}));
}

TEST(Services, NamesForLogLines) {
  EXPECT_EQ(std::string("Vibration ") + std::string(HapticPresetName(HapticPreset::MediumImpact)),
            "Vibration MediumImpact");
  // MediumImpact is left out because the log line above already covers it.
  const std::pair<HapticPreset, const char*> presets[] = {
      {HapticPreset::Selection, "Selection"},
      {HapticPreset::Success, "Success"},
      {HapticPreset::Warning, "Warning"},
      {HapticPreset::Failure, "Failure"},
      {HapticPreset::LightImpact, "LightImpact"},
      {HapticPreset::HeavyImpact, "HeavyImpact"},
      {HapticPreset::RigidImpact, "RigidImpact"},
      {HapticPreset::SoftImpact, "SoftImpact"},
      {HapticPreset::None, "None"},
  };
  for (const auto& [preset, name] : presets)
    EXPECT_EQ(HapticPresetName(preset), name);
  EXPECT_EQ(ProgressionStatusName(ProgressionStatus::Start), "Start");
  EXPECT_EQ(ProgressionStatusName(ProgressionStatus::Fail), "Fail");
  EXPECT_EQ(ProgressionStatusName(ProgressionStatus::Complete), "Complete");
}

// A request made again while the SDK is still starting (the app went to the
// background and came back) is answered too, once, when it comes up.
TEST(SocialSdk, EveryPendingInitialisationCompletesOnceWhenTheSdkComesUp) {
  RecordingSocialSdkBackend sdk;
  std::vector<std::string> done;
  // Both completions call back into the SDK, so it has to accept ActivateApp while it is still
  // working through its pending requests.
  sdk.Initialize([&] {
    done.push_back("first");
    sdk.ActivateApp();
  });
  sdk.Initialize([&] {
    done.push_back("second");
    sdk.ActivateApp();
  });
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(sdk.PendingInitializations(), 2);

  sdk.CompleteInitialization();
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
  sdk.CompleteInitialization();  // nothing left to answer
  EXPECT_EQ(done.size(), 2u);

  sdk.Initialize([&] { done.push_back("late"); });  // already up: answered at once
  EXPECT_EQ(done.back(), "late");
  // The log follows call order: two requests, one ActivateApp from inside each completion, then
  // the late request. CompleteInitialization is the test's own lever and leaves no entry.
  EXPECT_EQ(sdk.Calls(), (std::vector<SocialSdkCall>{SocialSdkCall::Initialize, SocialSdkCall::Initialize,
                                                     SocialSdkCall::ActivateApp, SocialSdkCall::ActivateApp,
                                                     SocialSdkCall::Initialize}));
}

TEST(SocialSdk, TheNullTwinIsUpAsSoonAsItIsAsked) {
  Engine engine;
  SocialSdkBackend& sdk = Services::Of(engine).SocialSdk();
  // Fetching the null twin does not start it; the flag turns true through Initialize, as with a
  // real SDK.
  EXPECT_FALSE(sdk.IsInitialized());
  bool completed = false;
  sdk.Initialize([&] { completed = true; });
  EXPECT_TRUE(completed);
  EXPECT_TRUE(sdk.IsInitialized());
  sdk.Initialize({});  // an empty completion is allowed
  sdk.ActivateApp();
}

}  // namespace
}  // namespace engine::testing

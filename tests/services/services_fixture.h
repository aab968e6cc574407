/*
 * Gives each test an engine of its own with recording backends plugged in before the test body
 * runs. Tests act on scene objects, step frames and then read the recorders to see what was asked
 * of the platform. Recorders and engine are members of the fixture, so nothing carries over from
 * one test to the next.
 */
#pragma once
// A tiny scene stepped in fixed frames, with the engine's audio and services on recording twins
// and its preference store in memory.

#include <gtest/gtest.h>

#include <string_view>

#include "platform/audio/audio.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/preferences.h"
#include "platform/services/recording_analytics_backend.h"
#include "platform/services/recording_haptics_backend.h"
#include "platform/services/recording_social_sdk_backend.h"
#include "platform/services/services.h"

namespace services_test {

class ServicesTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // Runs before the members and constructor of a derived fixture, so components created there, or
  // that call a service as soon as they are added, already find the recorders.
  ServicesTest() {
    engine::Services& services = engine::Services::Of(engine);
    services.SetHaptics(&haptics);
    services.SetAnalytics(&analytics);
    services.SetSocialSdk(&social);
    engine.System<engine::Audio>().SetBackend(&audio);
  }
  // Members are destroyed after this body, so the engine is still there to be asked for its
  // services, and its own teardown no longer reaches the recorders.
  ~ServicesTest() override {
    engine::Services& services = engine::Services::Of(engine);
    services.SetHaptics(nullptr);
    services.SetAnalytics(nullptr);
    services.SetSocialSdk(nullptr);
    engine.System<engine::Audio>().SetBackend(nullptr);
  }

  engine::GameObject& Create(std::string_view name) { return engine.GetScene().CreateObject(name); }
  engine::PreferenceStore& prefs() { return engine::Preferences::Of(engine); }
  void Step(int frames = 1) { engine.StepFrames(frames, kFrame); }

  // Declared before the engine, so they outlive it.
  engine::RecordingAudioBackend audio;
  engine::RecordingHapticsBackend haptics;
  engine::RecordingAnalyticsBackend analytics;
  engine::RecordingSocialSdkBackend social;
  engine::Engine engine;
};

}  // namespace services_test

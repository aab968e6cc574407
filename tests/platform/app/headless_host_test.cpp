/*
 * Steps an engine through RunHeadless, with no window, and checks how a run ends and which
 * backends hear its frames. The first test drives the loop from a Render phase hook, which reads
 * the frame counter and can ask to quit. The second puts a component in the scene and records the
 * calls it makes, so that the events show which backend set was attached while each frame ran.
 */
#include "platform/app/headless_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/services/recording_haptics_backend.h"
#include "platform/services/services.h"

namespace engine::testing {
namespace {

// Plays a clip and a preset each frame through whatever the engine is attached to.
class Noisy final : public Component {
 public:
  // The arguments never change, so every frame adds an equal event and a run can be checked by
  // count alone.
  void Update() override {
    Audio::Of(engine()).Play(7, 1, 0.5f);
    Services::Of(engine()).Haptics().PlayPreset(HapticPreset::Success);
  }
};

TEST(HeadlessHost, RunsUntilTheGameAsksToQuitOrTheBudgetRunsOut) {
  struct Case {
    const char* name;
    int quitAtFrame;  // 0: never
    int64_t expectedFrames;
    bool expectedQuit;
  };
  // With a budget of 5, the quit case stops in frame 3 and reports 3 frames; the other case never
  // matches frame 0, so it uses all 5.
  for (const Case& c : {Case{"quit", 3, 3, true}, Case{"budget", 0, 5, false}}) {
    SCOPED_TRACE(c.name);
    Engine engine;
    BackendSet backends = BackendSet::Null();
    bool seen = true;
    engine.AddPhaseHook(FramePhase::Render, [&](float) {
      // Starts true, so the check after the run also fails if the hook was never called.
      seen = seen && Screen::Of(engine).Shown();
      if (engine.GetTime().frameCount == c.quitAtFrame) engine.RequestQuit();
    });
    const HeadlessRun run = RunHeadless(engine, backends, 5, 0.25f);
    EXPECT_FALSE(seen) << "nothing shows a headless run's frames";
    EXPECT_EQ(run.frames, c.expectedFrames);
    EXPECT_EQ(run.quitRequested, c.expectedQuit);
    // Time moves by the fixed step alone: 3 frames give 0.75 and 5 give 1.25.
    EXPECT_FLOAT_EQ(engine.GetTime().unscaledTime, 0.25f * static_cast<float>(c.expectedFrames));
  }
}

// A session attaches its set for the engine's life; a run inside it attaches
// its own and gives the session's back afterwards.
TEST(HeadlessHost, TheRunsBackendsServeItsFramesAndTheOuterOnesComeBack) {
  BackendSet outer = BackendSet::Null();
  outer.audio = std::make_unique<RecordingAudioBackend>();
  BackendSet inner = BackendSet::Null();
  auto sound = std::make_unique<RecordingAudioBackend>();
  auto haptics = std::make_unique<RecordingHapticsBackend>();
  // References are taken before the moves below. Moving a unique_ptr hands over ownership without
  // moving the object, so they stay valid as long as inner holds the backends.
  const RecordingAudioBackend& innerSound = *sound;
  const RecordingHapticsBackend& innerHaptics = *haptics;
  inner.audio = std::move(sound);
  inner.haptics = std::move(haptics);

  Engine engine;
  engine.GetScene().CreateObject("noisy").AddComponent<Noisy>();
  {
    // The attachment ends with this block, so the checks that the outer set is back must stand
    // inside it.
    const BackendAttachment session(engine, outer);
    RunHeadless(engine, inner, 2);
    EXPECT_EQ(&Audio::Of(engine), outer.audio.get());
    EXPECT_EQ(&Services::Of(engine).Haptics(), outer.haptics.get());
  }
  // The budget of 2 frames gives exactly two equal events here and none on the outer recorder.
  EXPECT_EQ(innerSound.Plays(), (std::vector<AudioEvent>(2, AudioEvent::Played(7, 1, 0.5f))));
  EXPECT_EQ(innerHaptics.Events(),
            (std::vector<HapticsEvent>(2, HapticsEvent::Played(HapticPreset::Success))));
  EXPECT_TRUE(static_cast<RecordingAudioBackend&>(*outer.audio).Events().empty());
  // Detached: the engine's own null twins again.
  EXPECT_EQ(Services::Of(engine).AttachedHaptics(), nullptr);
  EXPECT_EQ(engine.System<Audio>().Attached(), nullptr);
}

}  // namespace
}  // namespace engine::testing

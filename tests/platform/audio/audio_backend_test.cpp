/*
 * Exercises two audio backends without a sound device: one that keeps the calls made on it as
 * events a test can compare, and the silent default an engine uses while no other is attached.
 * Audio::Of returns whichever backend the engine currently uses, so swapping it through SetBackend
 * redirects later calls, and passing null returns to the silent one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/recording_audio_backend.h"

namespace engine::testing {
namespace {

TEST(RecordingAudioBackend, RecordsCallsInOrderAndKnowsWhichSourcesPlay) {
  RecordingAudioBackend audio;
  const AudioClipId jump = audio.LoadClip("sfx/jump.wav").value();
  const AudioClipId land = audio.LoadClip("sfx/land.wav").value();
  EXPECT_NE(jump, land);
  EXPECT_EQ(audio.LoadClip("sfx/jump.wav").value(), jump);  // a file loaded again keeps its id
  EXPECT_EQ(audio.ClipFile(land), "sfx/land.wav");
  // Two files are loaded, so land + 1 is an id that was not handed out.
  EXPECT_EQ(audio.ClipFile(land + 1), "");

  audio.Play(jump, 0, 0.8f);
  audio.Play(land, 2, 1.5f);  // recorded as asked, not clamped
  audio.PauseAll();
  EXPECT_TRUE(audio.Paused());
  EXPECT_TRUE(audio.IsPlaying(0));  // paused, not ended
  audio.ResumeAll();
  audio.Stop(0);
  audio.Play(land + 5, 3, 1);  // not a clip of this backend: recorded, but nothing plays

  EXPECT_EQ(audio.Events(),
            (std::vector<AudioEvent>{AudioEvent::Played(jump, 0, 0.8f), AudioEvent::Played(land, 2, 1.5f),
                                     AudioEvent::PausedAll(), AudioEvent::ResumedAll(),
                                     AudioEvent::Stopped(0), AudioEvent::Played(land + 5, 3, 1)}));
  // Playing state is separate from the event list: sources 0, 2 and 3 all have a Played event, yet
  // just 2 still plays.
  EXPECT_FALSE(audio.Paused());
  EXPECT_FALSE(audio.IsPlaying(0));
  EXPECT_TRUE(audio.IsPlaying(2));
  EXPECT_FALSE(audio.IsPlaying(3));
}

TEST(Audio, AnEngineStartsOnItsNullTwinThatAcceptsEverything) {
  Engine engine;
  AudioBackend& audio = Audio::Of(engine);
  EXPECT_EQ(engine.System<Audio>().Attached(), nullptr);
  const Result<AudioClipId> clip = audio.LoadClip("/no/such/file.wav");
  ASSERT_TRUE(clip.ok());
  audio.Play(*clip, 0, 1);
  EXPECT_FALSE(audio.IsPlaying(0));

  RecordingAudioBackend recording;
  engine.System<Audio>().SetBackend(&recording);
  Audio::Of(engine).Stop(4);
  // Detaches recording, which is destroyed before engine because it is declared later.
  engine.System<Audio>().SetBackend(nullptr);
  Audio::Of(engine).Stop(5);
  EXPECT_EQ(recording.Events(), (std::vector<AudioEvent>{AudioEvent::Stopped(4)}));
  EXPECT_EQ(&Audio::Of(engine), &audio);
}

}  // namespace
}  // namespace engine::testing

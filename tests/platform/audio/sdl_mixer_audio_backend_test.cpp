#include "platform/audio/sdl_mixer_audio_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "support/windowed_test_support.h"

namespace engine::testing {
namespace {

using test_support::ScopedEnv;

const std::filesystem::path kSounds = SPRUNG_SOUNDS_DIR;

// Polls `done` for up to `seconds` of real time: the device plays at its own pace.
bool Within(double seconds, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

TEST(SdlMixerAudio, PlaysRealClipsOnTheDummyDriverAndANewClipReplacesTheOneOnItsSource) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Result<std::unique_ptr<AudioBackend>> opened = OpenSdlMixerAudio();
  ASSERT_TRUE(opened) << opened.error();
  AudioBackend& audio = **opened;

  const Result<AudioClipId> click = audio.LoadClip(kSounds / "click_1.wav");  // 34 ms
  const Result<AudioClipId> win = audio.LoadClip(kSounds / "win.wav");        // 1.2 s
  ASSERT_TRUE(click) << click.error();
  ASSERT_TRUE(win) << win.error();
  EXPECT_NE(*click, *win);
  EXPECT_EQ(audio.LoadClip(kSounds / "click_1.wav").value(), *click);
  const Result<AudioClipId> missing = audio.LoadClip(kSounds / "no_such_sound.wav");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("no_such_sound.wav"), std::string::npos) << missing.error();

  // The long clip is cut off by the short one on the same source, so the source falls silent
  // long before the long clip would have ended.
  audio.Play(*win, 1, 1);
  EXPECT_TRUE(audio.IsPlaying(1));
  audio.Play(*click, 1, 1);
  EXPECT_TRUE(Within(0.6, [&] { return !audio.IsPlaying(1); }));

  // A paused source holds where it is and counts as playing; resumed, it runs out.
  audio.Play(*click, 0, 0.5f);
  audio.PauseAll();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(audio.IsPlaying(0));
  // A clip started while paused waits with the rest.
  audio.Play(*click, 2, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(audio.IsPlaying(2));
  audio.ResumeAll();
  EXPECT_TRUE(Within(0.6, [&] { return !audio.IsPlaying(0) && !audio.IsPlaying(2); }));

  // Sources beyond the first channels are made on demand; misuse plays nothing.
  audio.Play(*win, 20, 1);
  EXPECT_TRUE(audio.IsPlaying(20));
  audio.Stop(20);
  EXPECT_FALSE(audio.IsPlaying(20));
  audio.Play(*win + 7, 3, 1);
  audio.Play(*win, -1, 1);
  audio.Play(*win, kMaxSources, 1);
  EXPECT_FALSE(audio.IsPlaying(3));
  EXPECT_FALSE(audio.IsPlaying(-1));
  EXPECT_FALSE(audio.IsPlaying(kMaxSources));

  // The mixer is the process's one: a second device is refused while this one is open.
  EXPECT_FALSE(OpenSdlMixerAudio());
}

// Everything the disk driver wrote: the device's mixed output, 16-bit stereo.
std::vector<int16_t> MixedOutput(float volume) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("sprung-mix-" + std::to_string(::getpid()) + ".raw");
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.c_str());
    Result<std::unique_ptr<AudioBackend>> opened = OpenSdlMixerAudio();
    EXPECT_TRUE(opened) << opened.error();
    if (!opened) return {};
    AudioBackend& audio = **opened;
    audio.Play(audio.LoadClip(kSounds / "tick_1.wav").value(), 0, volume);
    EXPECT_TRUE(Within(2, [&] { return !audio.IsPlaying(0); }));
  }
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  return samples;
}

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples)
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(SdlMixerAudio, AClipReachesTheDeviceAtItsVolume) {
  const std::vector<int16_t> full = MixedOutput(1);
  const std::vector<int16_t> half = MixedOutput(0.5f);
  const std::vector<int16_t> silent = MixedOutput(0);
  ASSERT_FALSE(full.empty());
  EXPECT_GT(Peak(full), 1000);
  EXPECT_NEAR(Peak(half), Peak(full) / 2, Peak(full) / 10);
  EXPECT_EQ(Peak(silent), 0);
}

TEST(SdlMixerAudio, NoSoundDeviceWarnsOnceAndTheGameGoesOnSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  std::unique_ptr<AudioBackend> audio = OpenAudioOrSilence();
  ASSERT_NE(audio, nullptr);
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(audio.get()), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "without sound"), 1);
  const Result<AudioClipId> clip = audio->LoadClip(kSounds / "click_1.wav");
  ASSERT_TRUE(clip);
  audio->Play(*clip, 0, 1);
  EXPECT_FALSE(audio->IsPlaying(0));
  // The device is free again for a later attempt.
  ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
  EXPECT_TRUE(OpenSdlMixerAudio());
}

}  // namespace
}  // namespace engine::testing

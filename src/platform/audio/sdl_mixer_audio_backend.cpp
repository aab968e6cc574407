/*
 * Plays clips through SDL_mixer, with each source number used directly as a channel number.
 * OpenSdlMixerAudio takes the audio subsystem and opens the device before constructing the
 * backend, whose destructor gives both back. In between, LoadClip fills the chunk list that Play
 * indexes by clip id, and the channel count grows on demand.
 */
#include "platform/audio/sdl_mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace engine {
namespace {

constexpr int kInitialSources = 8;
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;

// SDL_mixer keeps its device and channels in globals: a second backend would share, and then
// close, the first one's.
bool mixerInUse = false;

class SdlMixerAudioBackend final : public AudioBackend {
 public:
  SdlMixerAudioBackend() {
    mixerInUse = true;
    Mix_AllocateChannels(kInitialSources);
    sources_ = kInitialSources;
  }
  ~SdlMixerAudioBackend() override {
    // Order matters: channels are halted before the chunks they read are freed, and chunks are
    // freed while the mixer is still open. The subsystem goes back last, matching the init in
    // OpenSdlMixerAudio.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_)
      Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerInUse = false;
  }
  SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
  SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

  Result<AudioClipId> LoadClip(const std::filesystem::path& file) override {
    const std::string key = file.string();
    if (const auto known = ids_.find(key); known != ids_.end()) return Result<AudioClipId>::Ok(known->second);
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (!chunk) return Result<AudioClipId>::Fail(key + ": " + Mix_GetError());
    chunks_.push_back(chunk);
    const auto id = static_cast<AudioClipId>(chunks_.size() - 1);
    ids_.emplace(key, id);
    return Result<AudioClipId>::Ok(id);
  }

  void Play(AudioClipId clip, int source, float volume) override {
    if (clip < 0 || static_cast<size_t>(clip) >= chunks_.size()) return;
    if (source < 0 || source >= kMaxSources) return;
    if (source >= sources_) {
      sources_ = Mix_AllocateChannels(source + 1);
      // The mixer reports how many channels it now has. Source 11 with 8 channels asks for 12; if
      // fewer come back, nothing is played.
      if (source >= sources_) return;
    }
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    // Rounded to the nearest step: 0.3 * 128 = 38.4 gives 38. The volume belongs to the channel,
    // so it is set anew for each play.
    Mix_Volume(source, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
    // Playing on a busy channel halts what it played: the replacement the interface promises.
    if (Mix_PlayChannel(source, chunks_[static_cast<size_t>(clip)], 0) < 0) return;
    // Starting a channel clears its paused state, so a clip played during a pause would be heard
    // without this.
    if (paused_) Mix_Pause(source);
  }

  void Stop(int source) override {
    // The lower bound matters: the mixer takes -1 to mean every channel, so an unset source would
    // silence the whole game.
    if (source >= 0 && source < sources_) Mix_HaltChannel(source);
  }

  void PauseAll() override {
    paused_ = true;
    Mix_Pause(-1);
  }
  void ResumeAll() override {
    paused_ = false;
    Mix_Resume(-1);
  }

  // The mixer counts a paused channel as playing, as the interface wants.
  bool IsPlaying(int source) const override {
    return source >= 0 && source < sources_ && Mix_Playing(source) != 0;
  }

 private:
  std::vector<Mix_Chunk*> chunks_;  // indexed by clip id
  std::map<std::string, AudioClipId> ids_;
  int sources_ = 0;
  bool paused_ = false;
};

}  // namespace

Result<std::unique_ptr<AudioBackend>> OpenSdlMixerAudio() {
  using R = Result<std::unique_ptr<AudioBackend>>;
  if (mixerInUse) return R::Fail("the sound device is already open in this game");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return R::Fail(std::string("SDL audio: ") + SDL_GetError());
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    const std::string why = std::string("no sound device: ") + Mix_GetError();
    // No backend exists yet to give the subsystem back, so it is released here, after the message
    // has been copied.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return R::Fail(why);
  }
  return R::Ok(std::make_unique<SdlMixerAudioBackend>());
}

std::unique_ptr<AudioBackend> OpenAudioOrSilence() {
  Result<std::unique_ptr<AudioBackend>> device = OpenSdlMixerAudio();
  if (device) return std::move(*device);
  Log::Warning(device.error() + ": playing without sound");
  return std::make_unique<NullAudioBackend>();
}

}  // namespace engine

#pragma once
// Every backend one run of the game talks to: what draws, what plays sounds,
// the haptics, the analytics and the social SDK.
//
// Hosts take a set (RunWindowed, RunHeadless): the windowed run draws with a
// real renderer and uses the desktop's services (the sound device, gamepad
// rumble, the local analytics log, the social SDK stand-in); headless runs and
// tests use BackendSet::Null() or recording twins.
//
// Components never see the set. They reach audio through engine::Audio::Of
// (platform/audio/audio.h) and the other services through engine::Services::Of
// (platform/services/services.h): per-engine systems that hold non-owning
// pointers and fall back to their own null twins. BackendAttachment points those
// systems at a set's backends for as long as it lives.
//
// Ownership: the set owns its backends, except the renderer, which it only
// knows how to make, because a GL renderer can be made and destroyed only with
// the GL context current and the context lives inside the windowed host.

#include <functional>
#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"
#include "platform/render/render_backend.h"
#include "platform/services/analytics_backend.h"
#include "platform/services/haptics_backend.h"
#include "platform/services/social_sdk_backend.h"

namespace engine {

// Makes the renderer. The windowed host calls it once, with the window's GL context current, and
// destroys what it made while the context still is. Returning null draws nothing.
using RenderBackendFactory = std::function<std::unique_ptr<RenderBackend>()>;

struct BackendSet {
  // Empty: the null renderer. Headless runs draw nothing and never call it.
  RenderBackendFactory makeRender;
  // An empty member is served by the engine's null twin.
  std::unique_ptr<AudioBackend> audio;
  std::unique_ptr<HapticsBackend> haptics;
  std::unique_ptr<AnalyticsBackend> analytics;
  std::unique_ptr<SocialSdkBackend> socialSdk;

  // The null twins, each made explicitly so a caller can use the members.
  static BackendSet Null();
};

// While alive, the engine's Audio and Services use `set`'s backends (its empty
// members: the null twins); on destruction they go back to what they used
// before, so attachments nest. The engine and the set must both outlive it:
// hosts hold one for their run, and a session whose components load clips
// while its scene is built holds one from before the build until just before
// its engine goes.
class BackendAttachment {
 public:
  BackendAttachment(Engine& engine, BackendSet& set);
  ~BackendAttachment();
  BackendAttachment(const BackendAttachment&) = delete;
  BackendAttachment& operator=(const BackendAttachment&) = delete;

 private:
  Engine& engine_;
  AudioBackend* audio_;
  HapticsBackend* haptics_;
  AnalyticsBackend* analytics_;
  SocialSdkBackend* socialSdk_;
};

}  // namespace engine

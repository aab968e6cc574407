/*
 * Drives the frame loop and owns the clock that everything in it reads. Step advances time_, then
 * runs starts, fixed steps, updates, due routines and invocations, and the phase hooks between
 * them, and flushes destroyed objects last. During a fixed step time_ temporarily holds the fixed
 * clock. Hooks may be added or removed while others run, so removal only marks them until no run
 * is in progress.
 */
#include "platform/core/engine.h"

#include <algorithm>

namespace engine {
namespace {
Engine* current = nullptr;
}

Engine* Engine::Current() {
  return current;
}

Engine::Engine(EngineSettings settings) : random_(settings.seed), scene_(std::make_unique<Scene>(*this)) {
  time_.fixedDeltaTime = settings.fixedDeltaTime;
  previousCurrent_ = current;
  current = this;
}

Engine::~Engine() {
  // The scene goes first, while routines and systems still exist for its components to use.
  scene_.reset();
  routines_.StopAll();
  // Kept pointers are dropped before their systems; with closingSystems_ set, a lookup from a
  // system's destructor searches without keeping its answer.
  systemSlots_.clear();
  closingSystems_ = true;
  systems_.clear();
  if (current == this) current = previousCurrent_;
}

void Engine::SetTimeScale(float scale) {
  time_.timeScale = std::max(0.0f, scale);
}

int Engine::AddPhaseHook(FramePhase phase, PhaseHook hook) {
  hooks_[static_cast<size_t>(phase)].push_back(Hook{nextHookId_, std::move(hook), false});
  return nextHookId_++;
}

void Engine::RemovePhaseHook(int id) {
  for (std::deque<Hook>& list : hooks_) {
    for (Hook& h : list) {
      if (h.id == id) {
        // Only marked, because this hook may be the one running and erasing it would destroy its
        // function mid-call.
        h.removed = true;
        hooksRemoved_ = true;
      }
    }
  }
  if (runningHooks_ == 0) EraseRemovedHooks();
}

void Engine::EraseRemovedHooks() {
  if (!hooksRemoved_) return;
  hooksRemoved_ = false;
  for (std::deque<Hook>& list : hooks_)
    std::erase_if(list, [](const Hook& h) { return h.removed; });
}

void Engine::RunHooks(FramePhase phase, float seconds) {
  // A count rather than a flag, so that a nested run does not erase hooks under the outer one.
  ++runningHooks_;
  std::deque<Hook>& list = hooks_[static_cast<size_t>(phase)];
  // The size is read again each turn, so a hook added to this phase during the run is called in it
  // too.
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].removed) list[i].fn(seconds);
  }
  --runningHooks_;
  if (runningHooks_ == 0) EraseRemovedHooks();
}

void Engine::Step(float unscaledDeltaSeconds) {
  const float unscaled = std::max(0.0f, unscaledDeltaSeconds);
  // The cap comes before the scale: with a maximum of 0.1 and a scale of 0.5, a 0.3 s frame gives
  // 0.05 s.
  const float scaled = std::min(unscaled, time_.maximumDeltaTime) * time_.timeScale;
  ++time_.frameCount;
  time_.unscaledDeltaTime = unscaled;
  time_.unscaledTime += unscaled;
  time_.realtimeSinceStartup += unscaled;
  time_.deltaTime = scaled;
  time_.time += scaled;

  RunHooks(FramePhase::Input, unscaled);
  scene_->RunPendingStarts();

  // A small tolerance keeps 0.02 s steps from slipping a frame on the
  // rounding of accumulated frame times.
  const double fixed = time_.fixedDeltaTime;
  // The remainder carries over: 0.05 s of scaled time with 0.02 s steps runs two and leaves 0.01
  // s.
  fixedAccumulator_ += scaled;
  // A step of zero or less would never drain the accumulator, and the loop would not end.
  if (fixed > 0) {
    while (fixedAccumulator_ >= fixed - 1e-9) {
      fixedAccumulator_ -= fixed;
      time_.fixedTime += fixed;
      const double frameTime = time_.time;
      time_.inFixedStep = true;
      time_.deltaTime = time_.fixedDeltaTime;
      time_.time = time_.fixedTime;
      scene_->ForEachLiveFixedUpdater([](Component& c) {
        if (c.started_ && c.IsActiveAndEnabled()) c.FixedUpdate();
      });
      RunHooks(FramePhase::Physics, time_.fixedDeltaTime);
      time_.inFixedStep = false;
      time_.deltaTime = scaled;
      time_.time = frameTime;
    }
  }

  scene_->ForEachLiveUpdater([](Component& c) {
    if (c.started_ && c.IsActiveAndEnabled()) c.Update();
  });
  routines_.ResumeDue();
  invokes_.RunDue(time_.time);
  RunHooks(FramePhase::Tweens, scaled);

  RunHooks(FramePhase::Animation, scaled);

  scene_->ForEachLiveLateUpdater([](Component& c) {
    if (c.started_ && c.IsActiveAndEnabled()) c.LateUpdate();
  });

  RunHooks(FramePhase::Render, unscaled);
  scene_->FlushDestroyed();
}

void Engine::StepFrames(int frames, float unscaledDeltaSeconds) {
  for (int i = 0; i < frames; ++i)
    Step(unscaledDeltaSeconds);
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  scene_->ForEachLiveComponent([paused](Component& c) {
    // Disabled components are told too, since only the object's activity is tested.
    if (c.gameObject().ActiveInHierarchy()) c.OnApplicationPause(paused);
  });
}

}  // namespace engine

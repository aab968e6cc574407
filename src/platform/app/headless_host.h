#pragma once
// Drives an engine without a window: a constant frame time, so a run is
// reproducible from its seed, until the game asks to quit or a frame budget
// runs out. Nothing is drawn, so the screen is marked unseen (Screen::Shown)
// and stays so after the run; the set's other backends are attached to the
// engine for the run (see backend_set.h), usually the null or recording twins.

#include <cstdint>

#include "platform/app/backend_set.h"
#include "platform/core/engine.h"

namespace engine {

struct HeadlessRun {
  int64_t frames = 0;
  bool quitRequested = false;  // false: the frame budget ran out first
};

HeadlessRun RunHeadless(Engine& engine, BackendSet& backends, int64_t maxFrames,
                        float frameSeconds = 1.0f / 60.0f);

}  // namespace engine

#pragma once
// Drives an engine without a window: a constant frame time, so a run is
// reproducible from its seed, until the game asks to quit or a frame budget
// runs out.

#include <cstdint>

#include "platform/core/engine.h"

namespace engine {

struct HeadlessRun {
  int64_t frames = 0;
  bool quitRequested = false;  // false: the frame budget ran out first
};

HeadlessRun RunHeadless(Engine& engine, int64_t maxFrames, float frameSeconds = 1.0f / 60.0f);

}  // namespace engine

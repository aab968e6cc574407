/*
 * Checks for a quit request before each step, so an earlier request or a non-positive budget runs
 * none.
 */
#include "platform/app/headless_host.h"

namespace engine {

HeadlessRun RunHeadless(Engine& engine, int64_t maxFrames, float frameSeconds) {
  HeadlessRun run;
  while (!engine.QuitRequested() && run.frames < maxFrames) {
    engine.Step(frameSeconds);
    ++run.frames;
  }
  run.quitRequested = engine.QuitRequested();
  return run;
}

}  // namespace engine

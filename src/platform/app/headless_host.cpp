/*
 * Steps the engine at a fixed frame time while the backends stay attached for the call.
 */
#include "platform/app/headless_host.h"

#include "platform/core/screen.h"

namespace engine {

HeadlessRun RunHeadless(Engine& engine, BackendSet& backends, int64_t maxFrames, float frameSeconds) {
  const BackendAttachment attached(engine, backends);
  Screen::Of(engine).SetShown(false);
  HeadlessRun run;
  while (!engine.QuitRequested() && run.frames < maxFrames) {
    engine.Step(frameSeconds);
    ++run.frames;
  }
  // Read after the loop, so a quit during the last allowed frame counts.
  run.quitRequested = engine.QuitRequested();
  return run;
}

}  // namespace engine

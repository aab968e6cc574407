#pragma once
// Frame clock of one engine. Read through Component::time() or Engine::GetTime().
//
// Scaled values follow the global time scale; a scale of 0 stops scaled time,
// scaled waits and fixed steps, while unscaled values keep running. During a
// fixed update `deltaTime` reads as the fixed step and `time` as the fixed
// clock, so the same code reads the right step in either moment. "Real time"
// is the sum of the host's unscaled frame times: a headless run with a
// constant frame time is therefore reproducible.

#include <cstdint>

namespace engine {

struct Time {
  double time = 0;                       // scaled seconds since start
  float deltaTime = 0;                   // scaled seconds of this frame (or the fixed step)
  double unscaledTime = 0;               // unscaled seconds since start
  float unscaledDeltaTime = 0;           // unscaled seconds of this frame
  double realtimeSinceStartup = 0;       // real seconds since start, as reported by the host
  float fixedDeltaTime = 0.02f;          // seconds of one physics step
  double fixedTime = 0;                  // scaled time of the last fixed step
  float timeScale = 1;                   // 0 freezes game time, 1 is normal speed
  float maximumDeltaTime = 1.0f / 3.0f;  // longest scaled frame; a stall is not one huge step
  int64_t frameCount = 0;                // frames started so far; the first frame is 1
  bool inFixedStep = false;
};

}  // namespace engine

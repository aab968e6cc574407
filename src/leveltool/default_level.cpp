#include "leveltool/default_level.h"

#include <cmath>

namespace {

// Where an ending spring stands before the floor's end, and how wide its
// throw may turn: together they carry every throw over the gap and into the
// finish line.
constexpr float kEndingSpringBack = 0.3f;
constexpr float kEndingSpringAngle = 40;

}  // namespace

LevelDescription DefaultLevel(float floorLength, int runners) {
  LevelDescription d;
  d.name = "New Level";
  d.runnerCount = runners;
  LevelTrack& t = d.track;
  t.FloorLength = floorLength;
  t.EndingPlatformOffset = 0.4f;
  t.floorWidth = 8;
  t.sideWallHeight = 2.5f;
  t.startingPlatformLength = 6;
  t.startingPlatformWidth = 8;
  t.endingPlatformLength = 14;
  t.endingPlatformWidth = 10;
  // The shipped levels' scenery density: the builder's default of 1 is a carpet of cubes that a
  // long track cannot afford.
  t.EmissionAreaRate = 0.35f;
  const float endingStart = t.FloorLength + t.EndingPlatformOffset;
  d.midSpawnPos = {0, 0, -3};
  d.endingSpawnPos = {0, 0, endingStart + t.endingPlatformLength - 1};
  d.finishLine = {endingStart + 0.6f, {t.endingPlatformWidth, 4, 1.2f}};
  // Side by side from edge to edge, so nobody walks past them into the gap.
  const int pads = static_cast<int>(std::ceil(t.floorWidth / 2));
  for (int i = 0; i < pads; ++i) {
    LevelSpring s;
    s.position = {-t.floorWidth / 2 + 1 + 2.0f * static_cast<float>(i), 0, t.FloorLength - kEndingSpringBack};
    s.MaxJumpAngle = kEndingSpringAngle;
    s.IsEndingSpring = true;
    d.springs.push_back(s);
  }
  LevelRivals r;
  r.randomSpeedRange = {4.2f, 5.0f};
  r.playerRange = 3;
  r.speedSlowMultiplier = 0.85f;
  r.speedFastMultiplier = 1.2f;
  d.rivals = r;
  return d;
}

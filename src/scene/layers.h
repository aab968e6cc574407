#pragma once
// The object layers the game's templates use.

namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kGround = 8;  // floors the runners' ground rays look for
inline constexpr int kRunner = 9;
inline constexpr int kFinish = 10;  // the finish line
inline constexpr int kWall = 11;
inline constexpr int kSpring = 12;  // spring pads' trigger volumes
// The launch tutorial's pad, which takes only the player's runner: off the
// rivals' spring layer, or a rival that detours to it would wait there for good.
inline constexpr int kTutorialSpring = 13;
// A maze's low walls: solid to the rivals' navigation mesh, unlike the track's
// own walls, which stand off the floors it is built from.
inline constexpr int kMazeWall = 14;
}  // namespace layers

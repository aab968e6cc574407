#pragma once
// The object layers the game's templates use.

namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kGround = 8;  // floors the runners' ground rays look for
inline constexpr int kRunner = 9;
inline constexpr int kFinish = 10;  // the finish line
inline constexpr int kWall = 11;
inline constexpr int kSpring = 12;  // spring pads' trigger volumes
}  // namespace layers

#pragma once
// The ranges the numbers of a level file take, where several kinds of level
// element share one. Every bound keeps the value well inside float precision,
// and far beyond anything a level of a phone race needs, so only mistakes are
// refused.

#include "platform/data/json_value.h"

namespace level_bounds {

inline constexpr double kMaxDistance = 10000;
// A length along the track, or a height: 0 or more.
inline constexpr engine::NumberBounds kLength{0, kMaxDistance};
// The extent of something that must exist: more than 0.
inline constexpr engine::NumberBounds kSize{0, kMaxDistance, true};
// A position's coordinate.
inline constexpr engine::NumberBounds kCoordinate{-kMaxDistance, kMaxDistance};

}  // namespace level_bounds

#pragma once
// CameraMode: the four framings of the race camera, one per race phase (see CameraManager).
//
// Stored as a 32-bit integer so a scene or a saved setting can hold it as a plain number; the values
// are fixed and must not be renumbered. A number outside them is not an error: CameraManager frames it
// as Run.

#include <cstdint>

enum class CameraMode : int32_t {
  Run = 0,
  Ending = 1,
  Spring = 2,
  Start = 3,
};

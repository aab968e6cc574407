/*
 * Negative distances count as zero in both; 400 units give 100 and 420 seconds.
 */
#include "app/headless_limits.h"

#include <algorithm>

float RivalWaitSeconds(float raceDistance) {
  return std::max(60.0f, std::max(raceDistance, 0.0f) * 0.25f);
}

float HeadlessLevelSeconds(float raceDistance) {
  return 120.0f + std::max(raceDistance, 0.0f) * 0.75f;
}

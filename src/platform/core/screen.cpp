/*
 * Bad sizes and densities are replaced before being stored, so readers need no checks.
 */
#include "platform/core/screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Screen::SetSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void Screen::SetDensity(float pixelsPerPoint) {
  // Infinity would pass the > 0 test alone, hence isfinite.
  density_ = std::isfinite(pixelsPerPoint) && pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
}

}  // namespace engine

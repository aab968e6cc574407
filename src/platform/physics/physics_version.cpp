/*
 * Splits Bullet's compile-time version integer into dotted text.
 */
#include "platform/physics/physics_version.h"

#include <cstdio>

#include "platform/physics/bullet_internal.h"

namespace engine {

std::string BulletVersion() {
  char text[16];
  // Zero padding turns 305 into "3.05" rather than "3.5".
  std::snprintf(text, sizeof text, "%d.%02d", BT_BULLET_VERSION / 100, BT_BULLET_VERSION % 100);
  return text;
}

}  // namespace engine

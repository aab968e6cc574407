#pragma once
// The Bullet release the physics area was compiled against, for `sprung --version`
// and bug reports. Bullet keeps no separate run-time version: what the headers
// said is what the library is, as the two are one Debian package.

#include <string>

namespace engine {

// "3.24" for Bullet 3.24: major and two-digit minor from BT_BULLET_VERSION.
std::string BulletVersion();

}  // namespace engine

#pragma once
// What `sprung --version` prints: the game's version, the versions of the
// libraries it was built with (and, for SDL, the one it runs with), and the
// assets folder this run would read, so a bug report says it all at once.

#include <string>

// The game's version, from the CMake project.
const char* GameVersion();

// Lines of "<name> <version>", the first "sprung <GameVersion()>", the last
// "assets <folder> (<origin>)" as the search of app/asset_paths.h finds it for
// `assetsOption`, or "assets (none found)": --version succeeds either way.
std::string VersionText(const std::string& assetsOption);

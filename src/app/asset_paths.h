#pragma once
// Where the game's data files (the level set and its levels, the sounds) are
// found at run time, so the same executable plays from a build tree, from an
// installed prefix or from a package unpacked anywhere, whatever the working
// folder.
//
// The folders looked at, in order:
//   1. the --assets DIR option;
//   2. SPRUNG_ASSETS in the environment;
//   3. ../share/sprung from the executable's own folder (an install, or a
//      package unpacked under some root), or whatever relative folder the
//      build's install layout puts between the two;
//   4. the source tree's assets folder, as the build saw it (a development
//      build run from its build folder). A packaged build leaves it out, so an
//      installed game never reads the build machine's checkout by accident.
// The first that holds levels/level_set.json wins. A candidate that is not
// there at all (no option, no variable, no known executable) is not looked at
// and not listed. Relative folders are taken from the working folder.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/result.h"

// What marks a folder as the game's assets, relative to it.
inline constexpr const char* kAssetsLevelSet = "levels/level_set.json";

enum class AssetOrigin { Option, Environment, Executable, SourceTree };

struct AssetFolder {
  AssetOrigin origin = AssetOrigin::SourceTree;
  std::filesystem::path dir;
};

// The inputs of the search; each empty when the place does not exist.
struct AssetSearch {
  std::string option;                                   // --assets DIR
  std::string environment;                              // SPRUNG_ASSETS
  std::filesystem::path executable;                     // the running program's own file
  std::filesystem::path installed = "../share/sprung";  // the assets, relative to the program's folder
  std::filesystem::path sourceAssets;                   // the assets folder of the source tree
};

// The folders the search looks at, in order.
std::vector<AssetFolder> AssetCandidates(const AssetSearch& search);

// The first candidate holding the level set, made absolute. An explicit
// choice (the option or the variable) passed over for a later one is logged
// as a warning, since the player asked for it. The failure lists every folder
// looked at, on one line.
engine::Result<AssetFolder> FindAssets(const AssetSearch& search);

// This process's search: the option as given, SPRUNG_ASSETS, /proc/self/exe
// and the source tree the build was configured from.
AssetSearch ProcessAssetSearch(const std::string& option);

// "--assets", "SPRUNG_ASSETS", "beside the program", "source tree".
const char* ToString(AssetOrigin origin);

// A file-system name as text safe for a terminal or a log: control bytes
// (C0, DEL, and C1 as UTF-8) and bytes that are not UTF-8 become \xNN, and a
// backslash becomes \\, so the shown name is never ambiguous.
std::string PrintablePath(const std::filesystem::path& path);

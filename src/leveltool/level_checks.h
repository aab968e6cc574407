#pragma once
// Everything that makes a level file playable, as one list of problems: the
// level file's own checks (scene/level_file.h), then the geometry rules the
// file format cannot state field by field. Each problem is one line,
// "<file>: <field>: <reason>", so an author can jump to it.
//
// The geometry rules:
//   - the ending platform lies beyond a gap (EndingPlatformOffset above 0);
//   - ending springs, 2 wide each, cover the floor's whole width, so nobody
//     walks past them into the gap;
//   - every throw of every spring, at every yaw within its MaxJumpAngle,
//     lands on the track, and every ending throw reaches the finish line
//     (CheckLaunchRanges, scene/level_geometry.h).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scene/level_description.h"
#include "scene/level_geometry.h"

// A spring's trigger is this wide; ending springs stand side by side.
inline constexpr float kSpringWidth = 2.0f;

// The geometry rules' problems of a level that passed the file's checks, each
// line prefixed with `file`.
std::vector<std::string> GeometryProblems(const LevelDescription& level, const std::filesystem::path& file);
// Whether each of the level's springs (in file order) throws a runner off the
// track or short of the finish line at some yaw.
std::vector<bool> SpringsThrowingOff(const LevelDescription& level);

// The level file's first problem, or else every geometry problem; empty when
// the file is playable.
std::vector<std::string> LevelFileProblems(const std::filesystem::path& file);
// The same for `text` as the contents of `file`.
std::vector<std::string> LevelTextProblems(std::string_view text, const std::filesystem::path& file);

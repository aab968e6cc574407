#pragma once
// Writes a level description back as a level file (see scene/level_file.h):
// the same fields in the same order as the shipped files, two-space indented,
// every number in the shortest form that reads back as the same float, so a
// file read and written again comes out the same and a diff shows only what
// an author changed.

#include <filesystem>
#include <string>

#include "platform/core/result.h"
#include "scene/level_description.h"

// The level file's text, ending in a newline. Optional parts the description
// lacks (springs, the tutorial spring, rivals) are left out.
std::string LevelFileText(const LevelDescription& level);

// Saves `level` as `path` only when the written text passes every check of a
// level file and the geometry rules (level_checks.h): a level that could not
// be played is never written. Atomic: a temporary file beside `path`, synced
// and renamed over it, so a crash leaves the old file or the new one. Fails
// with the first problem, or the reason the file could not be written.
engine::Status SaveLevelFile(const std::filesystem::path& path, const LevelDescription& level);

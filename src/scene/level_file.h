#pragma once
// Level files and the level set file: the authored description of each level
// (see level_description.h) and the ordered list of those files. Everything is
// read and checked here, before any scene object is built, so a mistake in
// the data is reported as one readable line instead of showing up as a broken
// race.
//
// A level file is a JSON object: the level's "name", "runnerCount" and
// "centerPlayerOnStartLane", then each kind of level element's own fields
// (scene/elements/): "track", "midSpawnPos" and "endingSpawnPos",
// "finishLine", and the optional "springs", "tutorialSpring" and "rivals".
// JSON field names are the camelCase forms of the names used in the
// description, for example "floorLength" for FloorLength and "maxJumpAngle"
// for MaxJumpAngle. Unknown fields are refused, so a misspelt optional field
// cannot silently fall back to its default.
//
// An error of a level file is one line, "<file path>: <field>: <reason>",
// where the field is a path such as "track.floorLength" or
// "springs[2].position[0]", or "(file)" when the file as a whole cannot be
// used (missing, unreadable, a directory, not JSON, not a JSON object).

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "scene/level_description.h"

// Reads and checks one level file. Stops at the first problem: the top
// level's unknown and missing fields first, then the level's own values, then
// each kind of element in turn (its object's unknown and missing fields, its
// values in file-format order, each placement against the track once it is
// read). The error names `path` exactly as given. Never throws.
engine::Result<LevelDescription> LoadLevelFile(const std::filesystem::path& path);
// The same checks of `text` as the contents of the level file `path`, which
// errors name (a level being edited, before it is saved). Never throws.
engine::Result<LevelDescription> ParseLevelText(std::string_view text, const std::filesystem::path& path);

// The ordered level set: entry i is level index i.
struct LevelSet {
  // The level files, each the level set file's folder joined with the entry
  // as written (for example "assets/levels/level_0.json"), so each can be
  // passed to LoadLevelFile as is.
  std::vector<std::filesystem::path> levels;
  // Level indices skipped once the tutorial is over; distinct, each below the
  // number of levels, and never the last level, so that skipping always
  // leaves a level to play after the highest of them.
  std::vector<int> tutorialLevels;
};

// Reads the level set file, a JSON object
//   {"levels": ["level_0.json", ...], "tutorialLevels": [0]}
// ("tutorialLevels" is optional), and checks every level file it names with
// LoadLevelFile. Entries are paths relative to the set file's folder; an
// entry that is absolute, contains "..", names a missing file, names the
// same file as an earlier entry, or resolves (through symbolic links)
// outside that folder is refused.
//
// A set file that cannot be used at all (unreadable, not JSON, no "levels",
// an empty list...) gives one line. Otherwise every problem is reported, one
// line per bad entry or tutorial index (the first problem of each level
// file), in file order, joined with '\n' and without a trailing newline, so
// one run shows every broken level at once. Never throws.
engine::Result<LevelSet> LoadLevelSet(const std::filesystem::path& path);

#pragma once
// Level files and the level set file: the authored description of each level
// (how many runners, the track's pieces, where the runners start, where the
// finish line and the finish slots stand, the springs and the rivals' pacing)
// and the ordered list of those files. Everything is read and checked here,
// before any scene object is built, so a mistake in the data is reported as
// one readable line instead of showing up as a broken race.
//
// Units: distances and positions in world units, angles in degrees, times in
// seconds, speeds in world units per second. World +z is the race direction,
// +y is up, +x is to the right.
//
// Track layout the level file describes (the platform builder's layout):
//   - the starting platform ends at the origin and reaches back to
//     z = -startingPlatformLength;
//   - the central platform and the two side walls run from z = 0 to
//     z = FloorLength (their z scale), the walls along the central platform's
//     two edges;
//   - the ending platform starts at z = FloorLength + EndingPlatformOffset
//     (the gap between them is EndingPlatformOffset) and reaches on for
//     endingPlatformLength;
//   - every piece is centred on x = 0.
//
// JSON field names are the camelCase forms of the names used here, for
// example "floorLength" for FloorLength and "maxJumpAngle" for MaxJumpAngle.
// Unknown fields are refused, so a misspelt optional field cannot silently
// fall back to its default.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"

// The outcome of a load: `value` on success, otherwise `error`. An error of a
// level file is one line, "<file path>: <field>: <reason>", where the field is
// a path such as "track.floorLength" or "springs[2].position[0]", or "(file)"
// when the file as a whole cannot be used (missing, unreadable, a directory,
// not JSON, not a JSON object).
template <typename T>
struct Result {
  std::optional<T> value;  // empty exactly when `error` is set
  std::string error;       // empty on success
  bool ok() const { return value.has_value(); }
};

// The fixed pieces of the track. Names in PascalCase are the platform
// builder's own settings, with its defaults.
struct LevelTrack {
  float FloorLength = 1;             // central platform and side walls, along z; 0 or more
  float EndingPlatformOffset = 1;    // gap from the floor's end to the ending platform; 0 or more
  float floorWidth = 0;              // central platform's width along x; more than 0
  float sideWallHeight = 0;          // 0 or more; 0 means no walls
  float startingPlatformLength = 0;  // along z, behind the origin; more than 0
  float startingPlatformWidth = 0;   // more than 0; must hold the row of runners
  float endingPlatformLength = 0;    // along z; more than 0
  float endingPlatformWidth = 0;     // more than 0; must hold the row of finish slots
  float HorizontalScale = 40;        // width of the scenery particles' area; optional
  float VerticalAdd = 20;            // length added to that area beyond the ending platform; optional
  float EmissionAreaRate = 1;        // scenery particles per unit of area; optional
};

// The finish line's trigger box, centred on x = 0 and standing on y = 0.
struct LevelFinishLine {
  float z = 0;                             // centre along the track; on the ending platform
  engine::Vector3 size{0.0f, 0.0f, 0.0f};  // width (x), height (y), depth (z); each more than 0
};

// One spring pad. Optional fields take the spring's own defaults.
struct LevelSpring {
  engine::Vector3 position{0.0f, 0.0f, 0.0f};  // on the track's footprint, not over the gap
  float yaw = 0;                               // turn about +y, -180 to 180; positive turns towards +x
  float MaxJumpAngle = 45;                     // largest launch yaw from +z, 0 to 90
  float resetDelay = 1;                        // from the throw to the reset, 0 to 60 seconds
  bool IsEndingSpring = false;                 // one of the springs at the end of the track
};

// How the rivals pace themselves and pick springs. The two probabilities are
// optional and take the rivals' own defaults.
struct LevelRivals {
  engine::Vector2 randomSpeedRange{0.0f, 0.0f};  // x lowest, y highest base speed; more than 0, x <= y
  float playerRange = 0;                         // along z, beyond which the speed is scaled; 0 or more
  float speedSlowMultiplier = 1;                 // while leading the player; 0 to 10
  float speedFastMultiplier = 1;                 // while trailing the player; 0 to 10
  float useNearbySpringProc = 0.5f;              // 0 to 1
  float waitForSpringIfOccupiedProc = 0.25f;     // 0 to 1
};

struct LevelDescription {
  std::string name;  // shown to people; not empty, no control characters
  // Runners in the race, the player's included: 2 to 10. The race clamps any
  // other count into that range, so the file is refused instead of saying
  // something that would not be played.
  int runnerCount = 2;
  bool centerPlayerOnStartLane = false;  // false: the player's lane is drawn at random
  LevelTrack track;
  // Start-line reference point, on the starting platform. Its y and z place
  // the runners; the row of runners is always centred on x = 0, so x only
  // places the point itself.
  engine::Vector3 midSpawnPos{0.0f, 0.0f, 0.0f};
  // Anchor of the finish slots, on the ending platform. The row of slots is
  // centred on it, 6 x (n - 1) / n between its outer slots for n runners,
  // and must fit on that platform.
  engine::Vector3 endingSpawnPos{0.0f, 0.0f, 0.0f};
  // At least as wide as the ending platform, so no runner can pass beside it.
  LevelFinishLine finishLine;
  // Empty when the file has no "springs". When present it holds at least one
  // ending spring, because rivals head for the ending springs.
  std::vector<LevelSpring> springs;
  // The launch tutorial's spring, which only the player's runner can use. Its
  // IsEndingSpring is always false: the file refuses that field here.
  std::optional<LevelSpring> tutorialSpring;
  std::optional<LevelRivals> rivals;
};

// Reads and checks one level file. Stops at the first problem: for each
// object its unknown and missing fields first, then its values in the order
// of the fields above, each placement checked against the track once both
// are read. The error names `path` exactly as given. Never throws.
Result<LevelDescription> LoadLevelFile(const std::filesystem::path& path);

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
Result<LevelSet> LoadLevelSet(const std::filesystem::path& path);

/*
 * Writes a level as JSON text and puts it on disk in one step, so a reader of the path sees either
 * the old file or the complete new one. SaveLevelFile builds the text, runs the level checks on
 * that same text, and only then hands it to WriteAtomically. What was checked is therefore exactly
 * what is written, including the decimal form of each number.
 */
#include "leveltool/level_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "leveltool/level_checks.h"
#include "scene/level_file.h"

namespace {

using Json = nlohmann::ordered_json;

// The float's shortest decimal form, so 49.6f is written "49.6" rather than
// the double nearest the float, and 8.0f as "8".
Json Shortest(float value) {
  char text[32];
  // to_chars writes no terminator, and strtod needs one. The shortest form of a float is far below
  // 32 characters, so there is room for it.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  *end = '\0';
  const double shortest = std::strtod(text, nullptr);
  // Whole values become integers so that JSON shows "8" and not "8.0". The 1e9 limit keeps the
  // cast within int64_t and leaves infinity to the line below.
  if (shortest == std::trunc(shortest) && std::fabs(shortest) < 1e9) return static_cast<int64_t>(shortest);
  return shortest;
}

Json Vector(engine::Vector3 v) {
  return Json::array({Shortest(v.x), Shortest(v.y), Shortest(v.z)});
}

Json Spring(const LevelSpring& s, bool tutorial) {
  Json j;
  j["position"] = Vector(s.position);
  j["yaw"] = Shortest(s.yaw);
  j["maxJumpAngle"] = Shortest(s.MaxJumpAngle);
  j["resetDelay"] = Shortest(s.resetDelay);
  // The tutorial spring is written without this key.
  if (!tutorial) j["isEndingSpring"] = s.IsEndingSpring;
  return j;
}

std::string ErrnoText(int error) {
  return std::strerror(error);
}

engine::Status WriteAtomically(const std::filesystem::path& path, const std::string& text) {
  // A bare file name has no parent path, so "." stands in. The temporary file must be in the
  // target's own folder because rename cannot cross file systems: "a.json" gets a temporary name
  // like "./.a.json.XXXXXX".
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  // mkstemp replaces the X's inside `temp` itself, so the later rename and unlink use the real
  // name.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return engine::Status::Fail(path.string() + ": cannot write beside it: " + ErrnoText(errno));
  std::string error;
  size_t done = 0;
  while (error.empty() && done < text.size()) {
    // write may take only part of the data, so `done` moves on by what was accepted and the loop
    // sends the rest. A call interrupted by a signal is simply repeated.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      error = "cannot write: " + ErrnoText(errno);
    else
      done += static_cast<size_t>(n);
  }
  // Level files are shared with the team and the build: readable by all.
  if (error.empty() && ::fchmod(fd, 0644) != 0) error = "cannot set permissions: " + ErrnoText(errno);
  // Without the sync before the rename a power cut can leave the name on an empty file.
  if (error.empty() && ::fsync(fd) != 0) error = "cannot sync: " + ErrnoText(errno);
  // The descriptor is closed even after an earlier failure, but the first error is the one kept
  // for the message.
  if (::close(fd) != 0 && error.empty()) error = "cannot close: " + ErrnoText(errno);
  if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
    error = "cannot replace: " + ErrnoText(errno);
  // Every failure after mkstemp ends here, where the temporary file is removed; the file at `path`
  // has not been replaced.
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return engine::Status::Fail(path.string() + ": " + error);
  }
  // Syncing the folder makes the rename itself last through a power cut. Its result is not
  // checked, because the new file is already in place by then.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return engine::Status::Ok();
}

}  // namespace

std::string LevelFileText(const LevelDescription& level) {
  // The ordered JSON type keeps keys in the order they are added, so the assignments below set the
  // layout of the file.
  Json j;
  j["name"] = level.name;
  j["runnerCount"] = level.runnerCount;
  j["centerPlayerOnStartLane"] = level.centerPlayerOnStartLane;
  const LevelTrack& t = level.track;
  // A braced list whose entries are all pairs starting with a string becomes a JSON object, not an
  // array of arrays.
  j["track"] = Json{{"floorLength", Shortest(t.FloorLength)},
                    {"endingPlatformOffset", Shortest(t.EndingPlatformOffset)},
                    {"floorWidth", Shortest(t.floorWidth)},
                    {"sideWallHeight", Shortest(t.sideWallHeight)},
                    {"startingPlatformLength", Shortest(t.startingPlatformLength)},
                    {"startingPlatformWidth", Shortest(t.startingPlatformWidth)},
                    {"endingPlatformLength", Shortest(t.endingPlatformLength)},
                    {"endingPlatformWidth", Shortest(t.endingPlatformWidth)},
                    {"horizontalScale", Shortest(t.HorizontalScale)},
                    {"verticalAdd", Shortest(t.VerticalAdd)},
                    {"emissionAreaRate", Shortest(t.EmissionAreaRate)}};
  j["midSpawnPos"] = Vector(level.midSpawnPos);
  j["endingSpawnPos"] = Vector(level.endingSpawnPos);
  j["finishLine"] = Json{{"z", Shortest(level.finishLine.z)}, {"size", Vector(level.finishLine.size)}};
  // Springs, tutorial spring, rivals and maze are left out altogether when the level has none,
  // rather than written as empty or null.
  if (!level.springs.empty()) {
    Json springs = Json::array();
    for (const LevelSpring& s : level.springs)
      springs.push_back(Spring(s, false));
    j["springs"] = springs;
  }
  if (level.tutorialSpring) j["tutorialSpring"] = Spring(*level.tutorialSpring, true);
  if (level.rivals) {
    const LevelRivals& r = *level.rivals;
    j["rivals"] = Json{
        {"randomSpeedRange", Json::array({Shortest(r.randomSpeedRange.x), Shortest(r.randomSpeedRange.y)})},
        {"playerRange", Shortest(r.playerRange)},
        {"speedSlowMultiplier", Shortest(r.speedSlowMultiplier)},
        {"speedFastMultiplier", Shortest(r.speedFastMultiplier)},
        {"useNearbySpringProc", Shortest(r.useNearbySpringProc)},
        {"waitForSpringIfOccupiedProc", Shortest(r.waitForSpringIfOccupiedProc)}};
  }
  if (level.maze) {
    const LevelMaze& m = *level.maze;
    j["maze"] = Json{{"rows", m.rows},
                     {"columns", m.columns},
                     {"cellSize", Shortest(m.cellSize)},
                     {"fromZ", Shortest(m.fromZ)},
                     {"wallHeight", Shortest(m.wallHeight)},
                     {"wallThickness", Shortest(m.wallThickness)},
                     {"seed", m.seed}};
  }
  return j.dump(2) + "\n";
}

engine::Status SaveLevelFile(const std::filesystem::path& path, const LevelDescription& level) {
  const std::string text = LevelFileText(level);
  // `path` only labels the messages here; the disk is not touched until the text passes. Just the
  // first problem is passed on to the caller.
  const std::vector<std::string> problems = LevelTextProblems(text, path);
  if (!problems.empty()) return engine::Status::Fail("not saved: " + problems.front());
  return WriteAtomically(path, text);
}

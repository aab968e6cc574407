/*
 * Turns a level into a list of one-line problems, empty when nothing is wrong. The file and text
 * entry points differ only in how they load: both pass the result to Problems, which gives the
 * loader's error alone or goes on to the geometry rules. Those rules run independently, so one
 * call can report several kinds of problem. SpringsThrowingOff reuses the launch check to answer
 * for each spring separately.
 */
#include "leveltool/level_checks.h"

#include <algorithm>
#include <utility>

#include "platform/data/number_text.h"
#include "scene/level_file.h"
#include "scene/level_geometry.h"

namespace {

std::string Line(const std::filesystem::path& file, const std::string& field, const std::string& reason) {
  return file.string() + ": " + field + ": " + reason;
}

// The first stretch of the floor's width that no ending spring covers, if any.
std::optional<std::pair<float, float>> UncoveredFloor(const LevelDescription& level) {
  std::vector<std::pair<float, float>> spans;
  for (const LevelSpring& s : level.springs)
    if (s.IsEndingSpring)
      spans.emplace_back(s.position.x - kSpringWidth / 2, s.position.x + kSpringWidth / 2);
  // Sorted by left edge, so one sweep from left to right finds the first gap.
  std::sort(spans.begin(), spans.end());
  const float half = level.track.floorWidth / 2;
  // A hair of tolerance: pads placed edge to edge in decimal land a float's width apart.
  constexpr float kSlack = 1e-3f;
  // Everything from the floor's left edge up to `covered` is known to be covered. On an 8 wide
  // floor, pads centred at -3, 1 and 3 move it from -4 to -2; the next span starts at 0, so the
  // gap returned is (-2, 0).
  float covered = -half;
  for (const auto& [from, to] : spans) {
    if (from > covered + kSlack) return std::make_pair(covered, std::min(from, half));
    // The max keeps a pad lying wholly left of the floor from pulling `covered` back past the
    // edge.
    covered = std::max(covered, to);
    if (covered >= half - kSlack) return std::nullopt;
  }
  if (covered >= half - kSlack) return std::nullopt;
  // Also reached with no ending spring at all, when the whole width is returned as open.
  return std::make_pair(covered, half);
}

std::vector<std::string> Problems(const engine::Result<LevelDescription>& level,
                                  const std::filesystem::path& file) {
  if (!level) return {level.error()};
  return GeometryProblems(*level, file);
}

}  // namespace

std::vector<std::string> GeometryProblems(const LevelDescription& level, const std::filesystem::path& file) {
  std::vector<std::string> problems;
  // Negated so that NaN is reported too.
  if (!(level.track.EndingPlatformOffset > 0))
    problems.push_back(Line(file, "track.endingPlatformOffset",
                            "must be more than 0: the ending platform lies beyond a gap, got " +
                                engine::NumberText(level.track.EndingPlatformOffset)));
  // A level without springs skips the coverage rule; one with springs but no ending spring is
  // reported as open across its full width.
  if (!level.springs.empty()) {
    if (const auto gap = UncoveredFloor(level))
      problems.push_back(Line(file, "springs",
                              "the ending springs (" + engine::NumberText(kSpringWidth) +
                                  " wide each) leave the floor's end open at x " +
                                  SpanText(gap->first, gap->second) + ": a runner there walks into the gap"));
  }
  for (const std::string& problem : CheckLaunchRanges(level, kRunnerRadius)) {
    // "springs[i] at z ...: reason": the field first, as every other line.
    const size_t at = problem.find(' ');
    problems.push_back(at == std::string::npos ? file.string() + ": " + problem
                                               : Line(file, problem.substr(0, at), problem.substr(at + 1)));
  }
  return problems;
}

std::vector<bool> SpringsThrowingOff(const LevelDescription& level) {
  std::vector<bool> off;
  LevelDescription one = level;
  for (const LevelSpring& s : level.springs) {
    // Checking a copy that holds just this spring ties the answer to its index: off[i] belongs to
    // level.springs[i].
    one.springs = {s};
    off.push_back(!CheckLaunchRanges(one, kRunnerRadius).empty());
  }
  return off;
}

std::vector<std::string> LevelFileProblems(const std::filesystem::path& file) {
  return Problems(LoadLevelFile(file), file);
}

std::vector<std::string> LevelTextProblems(std::string_view text, const std::filesystem::path& file) {
  return Problems(ParseLevelFile(text, file), file);
}

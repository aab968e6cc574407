// The level file's checks on arbitrary bytes: they either refuse them with one line naming
// the file, or give a level whose race can end (every throw lands, the runners start on the
// floor, a way leads to the finish line, the navigation mesh fits its grid).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scene/level_file.h"
#include "scene/level_geometry.h"

namespace {

constexpr std::string_view kFile = "level.json";

bool StandsOnFloor(float y) {
  return y >= 0 && y <= kMaxStandHeight;
}

void CheckRefusal(const std::string& error) {
  if (error.compare(0, kFile.size() + 2, std::string(kFile) + ": ") != 0) std::abort();
  if (error.find('\n') != std::string::npos) std::abort();
}

void CheckPlayable(const LevelDescription& d) {
  if (d.name.empty() || d.runnerCount < 2 || d.runnerCount > 10) std::abort();
  if (!StandsOnFloor(d.midSpawnPos.y) || !StandsOnFloor(d.endingSpawnPos.y)) std::abort();
  if (!CheckLaunchRanges(d, kRunnerRadius).empty()) std::abort();
  if (d.tutorialSpring && !CheckThrows(d, *d.tutorialSpring).empty()) std::abort();
  bool endingSpring = false;
  for (const LevelSpring& s : d.springs) {
    if (!StandsOnFloor(s.position.y)) std::abort();
    endingSpring = endingSpring || s.IsEndingSpring;
  }
  if (d.track.EndingPlatformOffset > 0 && !endingSpring) std::abort();
  if (NavGridOf(d.track).coarsened) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::Result<LevelDescription> level = ParseLevelFile(text, kFile);
  if (level)
    CheckPlayable(*level);
  else
    CheckRefusal(level.error());
  return 0;
}

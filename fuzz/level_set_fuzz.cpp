// The level set's checks on arbitrary bytes, as the set file of a folder that holds the
// shipped level files: they either refuse them, every line naming the set or a level file
// in that folder, or give a set whose every level loads and whose tutorial levels leave a
// level to play.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "scene/level_file.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own with copies of the shipped levels, made once per process and removed
// when the run ends.
struct LevelFolder {
  fs::path path;
  LevelFolder() : path(fs::temp_directory_path() / ("sprung-fuzz-level-set-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
    for (const auto& entry : fs::directory_iterator(SPRUNG_FUZZ_LEVELS_DIR))
      if (entry.path().filename() != "level_set.json")
        fs::copy_file(entry.path(), path / entry.path().filename());
  }
  ~LevelFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const fs::path& Folder() {
  static const LevelFolder folder;
  return folder.path;
}

void CheckRefusal(const std::string& error) {
  const std::string prefix = Folder().string() + "/";
  std::istringstream lines(error);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    if (line.compare(0, prefix.size(), prefix) != 0) std::abort();
    ++count;
  }
  if (count == 0 || error.back() == '\n') std::abort();
}

void CheckSet(const LevelSet& set) {
  if (set.levels.empty()) std::abort();
  for (const fs::path& level : set.levels)
    if (!LoadLevelFile(level)) std::abort();
  const auto count = static_cast<int>(set.levels.size());
  for (std::size_t i = 0; i < set.tutorialLevels.size(); ++i) {
    const int index = set.tutorialLevels[i];
    if (index < 0 || index >= count - 1) std::abort();
    if (std::count(set.tutorialLevels.begin(), set.tutorialLevels.end(), index) != 1) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path setFile = Folder() / "level_set.json";
  {
    std::ofstream out(setFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) std::abort();
  }
  const engine::Result<LevelSet> set = LoadLevelSet(setFile);
  if (set)
    CheckSet(*set);
  else
    CheckRefusal(set.error());
  return 0;
}

#pragma once
// Shared helpers for the preference store tests: a scratch directory per test and
// whole-file read/write.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::prefs_test {

// Gives each test its own empty directory under the system temp dir and removes
// it with everything in it afterwards.
class PrefsDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "sprung-prefs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path dir_;
};

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << file;
}

// Sorted names of the entries in `dir` that fully match `pattern`.
inline std::vector<std::string> EntryNames(const std::filesystem::path& dir,
                                           const std::string& pattern = ".*") {
  const std::regex re(pattern);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (std::regex_match(name, re)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Names that a moved-aside "prefs.json" gets.
inline const std::string kCorruptNamePattern = R"(prefs\.json\.corrupt-\d{8}-\d{6}(-\d+)?)";

}  // namespace engine::prefs_test

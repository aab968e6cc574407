/*
 * Checks the default preference path against combinations of XDG_DATA_HOME and HOME. Each PathCase
 * gives the two variables and the path expected from them. The test body puts both into the real
 * process environment through ScopedEnv, asks for the path, and the destructors put the former
 * values back, so cases do not affect one another.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/prefs/preference_store.h"

namespace engine {
namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied because the pointer from getenv may stop being valid once Apply
    // changes the variable. A null result leaves previous_ empty, so the destructor unsets the
    // variable again.
    if (const char* old = std::getenv(name)) previous_ = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(previous_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), /*overwrite=*/1);
    } else {
      ::unsetenv(name_);
    }
  }

  // Held as a bare pointer, so the name must outlive this object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> previous_;
};

struct PathCase {
  const char* name;
  // nullopt means the variable is unset, while an empty string means it is set to nothing.
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  std::string expected;
};
void PrintTo(const PathCase& pathCase, std::ostream* os) {
  *os << pathCase.name;
}

class DefaultPreferencePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(DefaultPreferencePathTest, FollowsTheXdgDataDirectoryRules) {
  ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
  ScopedEnv home("HOME", GetParam().home);
  EXPECT_EQ(DefaultPreferencePath(), std::filesystem::path(GetParam().expected));
}

const std::string kHomePrefs = "/home/player/.local/share/sprung/prefs.json";

// A relative or empty HOME gives an empty path, not one below the working directory: HOME=player
// with XDG_DATA_HOME=data/xdg leaves no usable base.
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultPreferencePathTest,
    ::testing::Values(PathCase{"XdgSet", "/data/xdg", "/home/player", "/data/xdg/sprung/prefs.json"},
                      PathCase{"XdgWithoutHome", "/data/xdg", std::nullopt, "/data/xdg/sprung/prefs.json"},
                      PathCase{"XdgRelative", "data/xdg", "/home/player", kHomePrefs},
                      PathCase{"XdgEmpty", "", "/home/player", kHomePrefs},
                      PathCase{"XdgUnset", std::nullopt, "/home/player", kHomePrefs},
                      PathCase{"NeitherSet", std::nullopt, std::nullopt, ""},
                      PathCase{"HomeEmpty", std::nullopt, "", ""},
                      PathCase{"HomeRelative", "data/xdg", "player", ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace engine

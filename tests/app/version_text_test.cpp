#include "app/version_text.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

// Each line names a library and a dotted version; a macro that fell out of a header would
// print "0.0.0" or nothing, a build that could not ask for Recast's version "unknown".
TEST(VersionText, NamesTheGameAndEveryLibraryWithARealVersion) {
  const std::string text = VersionText("");
  std::istringstream lines(text);
  std::string first;
  std::getline(lines, first);
  EXPECT_EQ(first, std::string("sprung ") + GameVersion());
  EXPECT_TRUE(std::regex_match(GameVersion(), std::regex(R"(\d+\.\d+(\.\d+)*)"))) << GameVersion();
  for (const char* library : {"Bullet", "Recast/Detour", "SDL2", "SDL2_mixer", "GLM", "nlohmann-json"}) {
    const std::regex line(std::string("(^|\n)") + library + R"( ([1-9]\d*|0\.[0-9]*[1-9])[0-9.]*[^\n]*\n)");
    EXPECT_TRUE(std::regex_search(text, line)) << library << " in\n" << text;
  }
  EXPECT_TRUE(
      std::regex_search(text, std::regex(R"(\nSDL2(_mixer)? \d+\.\d+\.\d+ \(running \d+\.\d+\.\d+\)\n)")))
      << text;
}

TEST(VersionText, SaysWhichAssetsThisRunWouldRead) {
  EXPECT_NE(VersionText("").find("(source tree)\n"), std::string::npos);
  // An --assets folder that is not there is passed over for the next place, not reported.
  const std::string text = VersionText("/no/such/folder");
  EXPECT_EQ(text.find("/no/such/folder"), std::string::npos) << text;
  EXPECT_NE(text.find("\nassets /"), std::string::npos) << text;
}

}  // namespace

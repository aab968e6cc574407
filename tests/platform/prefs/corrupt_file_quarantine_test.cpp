/*
 * Checks how a corrupt preferences file is renamed within its own directory: the new name gets a
 * timestamp made from the caller's clock value, further moves in the same second get a counter,
 * and a missing source gives back the system's error text.
 */
#include "platform/prefs/corrupt_file_quarantine.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "platform/prefs/prefs_test_support.h"

namespace engine {
namespace {

using prefs_internal::MoveCorruptFileAside;
using prefs_test::ReadFile;
using prefs_test::WriteFile;

class CorruptFileQuarantineTest : public prefs_test::PrefsDirTest {
 protected:
  void SetUp() override {
    PrefsDirTest::SetUp();
    file_ = dir_ / "prefs.json";
  }

  std::filesystem::path file_;
};

TEST_F(CorruptFileQuarantineTest, NameCarriesTheLocalTimeOfTheMove) {
  const char* oldTz = std::getenv("TZ");
  // Copied into a string because setenv may invalidate the pointer from getenv. An empty optional
  // means TZ was unset, which differs from set but empty.
  const std::optional<std::string> previousTz = oldTz ? std::optional<std::string>(oldTz) : std::nullopt;
  ::setenv("TZ", "UTC", 1);
  ::tzset();

  WriteFile(file_, "bad");
  const auto result = MoveCorruptFileAside(file_, 1700000000);  // 2023-11-14 22:13:20 UTC.

  // Put back before the assertions, since a failing ASSERT_TRUE returns at once and would leave
  // UTC in force for later tests.
  if (previousTz) {
    ::setenv("TZ", previousTz->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(*result, dir_ / "prefs.json.corrupt-20231114-221320");
  EXPECT_EQ(ReadFile(*result), "bad");
}

TEST_F(CorruptFileQuarantineTest, SameSecondGetsNumberedNamesAndNothingIsReplaced) {
  const std::time_t now = 1700000000;
  std::vector<std::filesystem::path> moved;
  for (const char* content : {"one", "two", "three"}) {
    WriteFile(file_, content);
    const auto result = MoveCorruptFileAside(file_, now);
    ASSERT_TRUE(result) << result.error();
    moved.push_back(*result);
  }
  // The first move takes the plain timestamp, so the counter starts at 2.
  EXPECT_EQ(moved[1].string(), moved[0].string() + "-2");
  EXPECT_EQ(moved[2].string(), moved[0].string() + "-3");
  EXPECT_EQ(ReadFile(moved[0]), "one");
  EXPECT_EQ(ReadFile(moved[1]), "two");
  EXPECT_EQ(ReadFile(moved[2]), "three");
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(CorruptFileQuarantineTest, MissingFileReportsWhy) {
  const auto result = MoveCorruptFileAside(file_, 1700000000);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), std::system_category().message(ENOENT));
  // A failed move must not leave an empty target behind.
  EXPECT_TRUE(prefs_test::EntryNames(dir_).empty());
}

}  // namespace
}  // namespace engine

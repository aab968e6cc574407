#include "platform/core/assert.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace {

TEST(AssertTest, ATrueConditionGoesOn) {
  int evaluated = 0;
  SPRUNG_ASSERT(++evaluated > 0, "never shown");
#ifdef NDEBUG
  EXPECT_EQ(evaluated, 0);  // compiled out: the condition is not even evaluated
#else
  EXPECT_EQ(evaluated, 1);
#endif
}

#ifndef NDEBUG
// The line reaches stderr even while a capture holds the log, which would otherwise swallow it.
TEST(AssertDeathTest, AFalseConditionLogsWhereAndWhyAndAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        engine::LogCapture capture;
        SPRUNG_ASSERT(1 + 1 == 3, "arithmetic broke");
      },
      "assert_test\\.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3: arithmetic broke");
}
#endif

}  // namespace

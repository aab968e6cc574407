/*
 * Covers the two outcome types: a failure reports false and keeps a readable reason, and a success
 * gives up its value even when that value can't be copied.
 */
#include "platform/core/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine {
namespace {

TEST(Result, AFailureAlwaysCarriesAReason) {
  const Result<int> failed = Result<int>::Fail("");
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error(), "failed");
  const Status status = Status::Fail("");
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "failed");
  EXPECT_EQ(Status::Fail("disk: full").error(), "disk: full");
  EXPECT_TRUE(Status::Ok().ok());
}

TEST(Result, HoldsAndHandsOverAMoveOnlyValue) {
  Result<std::unique_ptr<std::string>> made =
      Result<std::unique_ptr<std::string>>::Ok(std::make_unique<std::string>("level"));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->get()->size(), 5u);
  // The move is needed because a unique_ptr cannot be copied out of the result.
  const std::unique_ptr<std::string> taken = std::move(made).value();
  EXPECT_EQ(*taken, "level");
}

}  // namespace
}  // namespace engine

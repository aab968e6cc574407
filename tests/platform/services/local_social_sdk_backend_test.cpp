#include "platform/services/local_social_sdk_backend.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/services/services.h"

namespace engine::testing {
namespace {

// The stand-in is driven by the engine's frames, as the game drives it.
TEST(LocalSocialSdk, InitialisationCompletesOnALaterFrameAndThenActivationsAreReported) {
  Engine engine;
  int activations = 0;
  LocalSocialSdkBackend sdk([&] { ++activations; });
  Services::Of(engine).SetSocialSdk(&sdk);
  SocialSdkBackend& social = Services::Of(engine).SocialSdk();

  std::vector<int> completed;
  social.Initialize([&] { completed.push_back(1); });
  social.ActivateApp();  // not up yet: dropped
  social.Initialize([&] { completed.push_back(2); });
  social.Initialize({});
  EXPECT_FALSE(social.IsInitialized());
  EXPECT_TRUE(completed.empty());

  engine.Step(0.016f);
  EXPECT_TRUE(social.IsInitialized());
  EXPECT_EQ(completed, (std::vector<int>{1, 2}));
  EXPECT_EQ(activations, 0);

  social.Initialize([&] { completed.push_back(3); });  // up: at once
  EXPECT_EQ(completed, (std::vector<int>{1, 2, 3}));
  social.ActivateApp();
  social.ActivateApp();
  EXPECT_EQ(activations, 2);
  Services::Of(engine).SetSocialSdk(nullptr);
}

}  // namespace
}  // namespace engine::testing

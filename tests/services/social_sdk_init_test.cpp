/*
 * Checks the order in which the component asks the SDK to initialise and to activate the app. The
 * recorder leaves an initialisation pending until the test completes it, so a pause or resume can
 * be placed before or after that moment. The component acts as soon as it is added, without
 * waiting for a frame, and the first one becomes the engine's instance.
 */
#include "services/social_sdk_init.h"

#include <gtest/gtest.h>

#include <vector>

#include "services_fixture.h"

namespace {

using engine::SocialSdkCall;
using Calls = std::vector<SocialSdkCall>;
constexpr SocialSdkCall kInit = SocialSdkCall::Initialize;
constexpr SocialSdkCall kActivate = SocialSdkCall::ActivateApp;

class SocialSdkInitTest : public services_test::ServicesTest {};

TEST_F(SocialSdkInitTest, AtCreationItInitialisesAndActivatesOnceTheSdkIsUp) {
  auto& init = Create("Social SDK").AddComponent<SocialSdkInit>();
  EXPECT_EQ(social.Calls(), Calls{kInit});
  EXPECT_EQ(SocialSdkInit::Instance(engine), &init);
  EXPECT_TRUE(init.SurvivesSceneLoads());
  Step();
  social.CompleteInitialization();
  EXPECT_EQ(social.Calls(), (Calls{kInit, kActivate}));
}

TEST_F(SocialSdkInitTest, ASecondCopyDestroysItsOwnObjectAndAsksNothing) {
  auto& first = Create("Social SDK").AddComponent<SocialSdkInit>();
  // A handle, not a reference, because the object is about to be destroyed and the test asks
  // afterwards whether it is gone.
  engine::Handle<engine::GameObject> copy = &Create("Copy");
  copy->AddComponent<SocialSdkInit>();
  EXPECT_EQ(social.Calls(), Calls{kInit});
  Step();
  EXPECT_TRUE(copy.IsMissing());
  EXPECT_EQ(SocialSdkInit::Instance(engine), &first);
  // The copy hears no resume either.
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  // One resume adds one request, from the first component; a copy that still listened would add
  // another.
  EXPECT_EQ(social.Calls(), (Calls{kInit, kInit}));
}

TEST_F(SocialSdkInitTest, AResumeBeforeTheSdkIsUpAsksAgainAndEachRequestActivatesWhenItCompletes) {
  Create("Social SDK").AddComponent<SocialSdkInit>();
  Step();
  engine.SetApplicationPaused(true);  // a pause asks nothing
  EXPECT_EQ(social.Calls(), Calls{kInit});
  engine.SetApplicationPaused(false);
  EXPECT_EQ(social.Calls(), (Calls{kInit, kInit}));
  EXPECT_EQ(social.PendingInitializations(), 2);
  // Completes both pending requests in one go, and each brings its own activation, hence two in a
  // row.
  social.CompleteInitialization();
  EXPECT_EQ(social.Calls(), (Calls{kInit, kInit, kActivate, kActivate}));

  // Up: every return from the background activates at once.
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  EXPECT_EQ(social.Calls(), (Calls{kInit, kInit, kActivate, kActivate, kActivate}));
}

TEST_F(SocialSdkInitTest, AnSdkAlreadyUpIsActivatedAtOnce) {
  // Nothing is pending here; the call only marks the SDK as up, so the component skips the
  // initialise request.
  social.CompleteInitialization();
  Create("Social SDK").AddComponent<SocialSdkInit>();
  EXPECT_EQ(social.Calls(), Calls{kActivate});
}

}  // namespace

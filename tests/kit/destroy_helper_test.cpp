/*
 * Checks which object DestroyHelper destroys and when. With no target set it takes its own object,
 * which Target then keeps in the field; handles, which turn false once their object is gone, show
 * when the destruction has happened.
 */
#include "kit/destroy_helper.h"

#include <gtest/gtest.h>

#include "kit_test_support.h"
#include "platform/core/handle.h"

namespace kit_test {
namespace {

using engine::GameObject;
using engine::Handle;

class DestroyHelperTest : public KitTest {
 protected:
  static constexpr float kFrame = 0.25f;

  void SetUp() override {
    own = &Create("own");
    helper = &own->AddComponent<DestroyHelper>();
  }

  GameObject* own = nullptr;
  DestroyHelper* helper = nullptr;
};

TEST_F(DestroyHelperTest, WithNoTargetItDestroysItsOwnObjectAtTheEndOfTheFrame) {
  Handle<GameObject> ownHandle(own);
  EXPECT_EQ(helper->Target(), own);
  EXPECT_EQ(helper->target.Get(), own);  // kept

  helper->Destroy();
  EXPECT_TRUE(ownHandle);  // still there for the rest of the frame
  Step(1, kFrame);
  EXPECT_FALSE(ownHandle);
}

TEST_F(DestroyHelperTest, ASetTargetGoesAndTheHelperStays) {
  GameObject& target = Create("target");
  Handle<GameObject> targetHandle(&target);
  helper->target = &target;
  helper->Destroy();
  Step(1, kFrame);
  EXPECT_FALSE(targetHandle);
  EXPECT_EQ(scene().Find("own"), own);
}

// A target that was set and then died differs from one never set: Target gives null and Destroy
// leaves the own object alone.
TEST_F(DestroyHelperTest, ATargetDestroyedElsewhereIsNotReplacedByTheOwnObject) {
  GameObject& target = Create("target");
  helper->target = &target;
  scene().Destroy(target);
  Step(1, kFrame);

  EXPECT_EQ(helper->Target(), nullptr);
  helper->Destroy();
  Step(1, kFrame);
  EXPECT_EQ(scene().Find("own"), own);
}

TEST_F(DestroyHelperTest, DestroyDelayedWaitsInGameTime) {
  GameObject& target = Create("target");
  Handle<GameObject> targetHandle(&target);
  helper->target = &target;
  helper->DestroyDelayed(1.0f);

  engine.SetTimeScale(0);
  Step(8, kFrame);
  EXPECT_TRUE(targetHandle);
  engine.SetTimeScale(1);
  // Eight frames at scale 0 added nothing to the delay. Three more make 0.75 of the 1.0 second,
  // and the fourth reaches it.
  Step(3, kFrame);
  EXPECT_TRUE(targetHandle);
  Step(1, kFrame);
  EXPECT_FALSE(targetHandle);
}

// The helper sits on the object it destroys, so the wait must not depend on that object being
// active.
TEST_F(DestroyHelperTest, DestroyDelayedGoesOnWhileTheObjectIsInactive) {
  Handle<GameObject> ownHandle(own);
  helper->DestroyDelayed(0.5f);
  own->SetActive(false);
  Step(2, kFrame);
  EXPECT_FALSE(ownHandle);
}

}  // namespace
}  // namespace kit_test

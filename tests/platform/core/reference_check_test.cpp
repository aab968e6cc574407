/*
 * Exercises UnsetReferences, which walks an object and its descendants, has their components
 * declare their references and returns one "path: type.field" line for each unset one. A probe
 * component with five kinds of field is hung on small hierarchies, and the result is compared as
 * an exact, ordered list. The fixture holds the channel and shared value that a fully wired probe
 * refers to.
 */
#include "platform/core/reference_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/recorder.h"
#include "platform/shared/shared.h"

namespace engine::testing {

// One reference of each kind the check reads, all unset until a test sets them.
class WiredProbe : public Component {
 public:
  SignalChannel* channel = nullptr;
  Handle<GameObject> target;
  IntRef count;
  SignalRef done;
  bool lookedUp = false;  // stands for a component the code finds on its own object

  // The order of these calls is the order of the reported lines, so the expected lists depend on
  // it.
  void DeclareReferences(ReferenceCheck& check) const override {
    check.Required("channel", channel);
    check.Required("target", target);
    check.Required("count", count);
    check.Required("done", done);
    check.Required("lookedUp", lookedUp);
  }
};

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kType = "engine::testing::WiredProbe";

class ReferenceCheckTest : public EngineTest {
 protected:
  SignalChannel channel{"channel"};
  SharedInt shared{"shared"};

  void SetAll(WiredProbe& probe, GameObject& target) {
    probe.channel = &channel;
    probe.target = &target;
    probe.count = IntRef::Bound(shared);
    probe.done = &channel;
    probe.lookedUp = true;
  }
};

TEST_F(ReferenceCheckTest, ListsEveryUnsetFieldByPathAndTypeInsideInactiveObjectsAndDisabledComponents) {
  GameObject& other = Create("other");
  const Template rig("rig", [&](GameObject& root) {
    root.AddComponent<WiredProbe>();
    GameObject& arm = root.CreateChild("arm");
    arm.SetActive(false);
    WiredProbe& hand = arm.CreateChild("hand").AddComponent<WiredProbe>();
    SetAll(hand, other);
    // Only this field is unset again, so this probe adds exactly one line, although it is disabled
    // and sits below the inactive arm.
    hand.count = {};
    hand.SetEnabled(false);
  });
  GameObject& root = scene().Instantiate(rig);
  const std::string top = std::string("rig: ") + kType;
  const std::string deep = std::string("rig/arm/hand: ") + kType;
  EXPECT_THAT(UnsetReferences(root), ElementsAre(top + ".channel", top + ".target", top + ".count",
                                                 top + ".done", top + ".lookedUp", deep + ".count"));
  // The path starts at the scene root even when the walk starts lower down.
  EXPECT_THAT(UnsetReferences(root.transform().GetChild(0).gameObject()), ElementsAre(deep + ".count"));
}

TEST_F(ReferenceCheckTest, SetReferencesPassAndATargetDestroyedSinceCountsAsUnset) {
  GameObject& target = Create("target");
  GameObject& root = Create("root");
  WiredProbe& probe = root.AddComponent<WiredProbe>();
  SetAll(probe, target);
  EXPECT_THAT(UnsetReferences(root), IsEmpty());
  probe.count = IntRef::Constant(3);  // a constant is as good as a bound variable
  EXPECT_THAT(UnsetReferences(root), IsEmpty());

  scene().Destroy(target);
  // The step ends the frame in which the target is removed; the probe's other four references stay
  // set.
  Step();
  EXPECT_THAT(UnsetReferences(root), ElementsAre(std::string("root: ") + kType + ".target"));
}

TEST_F(ReferenceCheckTest, ComponentsAndObjectsGoingAwaySayNothing) {
  GameObject& root = Create("root");
  GameObject& child = Create("child", &root);
  WiredProbe& own = root.AddComponent<WiredProbe>();
  child.AddComponent<WiredProbe>();
  // Both probes have all fields unset, so without the two Destroy calls ten lines would come back.
  // No step follows: being marked is enough.
  scene().Destroy(own);
  scene().Destroy(child);
  EXPECT_THAT(UnsetReferences(root), IsEmpty());
}

}  // namespace
}  // namespace engine::testing

/*
 * Checks how components and objects are looked up, first within one object's subtree or ancestors
 * and then across the whole scene. The tests build small hierarchies, switch parts off or destroy
 * them, and compare the answers by address, so both the choice and the order of the results count.
 * Two kinds of pending removal behave differently: a component destroyed on its own drops out of
 * lookups at once, while the parts of a destroyed object can be found until the frame ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/recorder.h"
#include "platform/core/template.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Wheel : public Component {};
class Seat : public Component {};
// Derives from Wheel so that one component can answer a search for either type, while a plain
// Wheel must not answer a search for SpareWheel.
class SpareWheel : public Wheel {};

using SceneQueryTest = EngineTest;

// ---------------------------------------------------------------------------------------------
// Searching a subtree

TEST_F(SceneQueryTest, ComponentInChildrenSearchesDepthFirstAndSkipsInactiveChildrenUnlessAsked) {
  // root
  //   hidden (inactive)  Wheel
  //     deep             Wheel
  //   shown
  //     leaf             Wheel
  GameObject& root = Create("root");
  GameObject& hidden = Create("hidden", &root);
  Wheel& hiddenWheel = hidden.AddComponent<Wheel>();
  GameObject& deep = Create("deep", &hidden);
  Wheel& deepWheel = deep.AddComponent<Wheel>();
  GameObject& shown = Create("shown", &root);
  GameObject& leaf = Create("leaf", &shown);
  Wheel& leafWheel = leaf.AddComponent<Wheel>();
  // The object deep keeps its own active flag but is now inactive through its parent, so a search
  // from root without inactive objects must pass over both.
  hidden.SetActive(false);

  struct Case {
    const char* name;
    GameObject* from;
    bool includeInactive;
    Wheel* expected;
  };
  // The start object is exempt from the active check, which is why hidden and deep return their
  // own wheel even with false. From root, false skips the whole hidden branch and reaches leaf,
  // whereas true meets hidden first because it was created before shown.
  const Case cases[] = {
      {"active only", &root, false, &leafWheel},
      {"inactive included", &root, true, &hiddenWheel},
      {"an inactive start object is searched itself", &hidden, false, &hiddenWheel},
      {"below an inactive start object", &deep, false, &deepWheel},
      {"active child of an active start object", &shown, false, &leafWheel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.from->GetComponentInChildren<Wheel>(c.includeInactive), c.expected);
  }
  EXPECT_EQ(root.GetComponentInChildren<Seat>(true), nullptr);
  // Leaving the argument out means the same as false: inactive children are skipped.
  EXPECT_THAT(root.GetComponentsInChildren<Wheel>(), ElementsAre(&leafWheel));
  EXPECT_THAT(root.GetComponentsInChildren<Wheel>(true), ElementsAre(&hiddenWheel, &deepWheel, &leafWheel));
}

TEST_F(SceneQueryTest, ComponentsInChildrenFollowHierarchyOrderIncludingTheStartObject) {
  GameObject& root = Create("root");
  Wheel& r = root.AddComponent<Wheel>();
  GameObject& first = Create("first", &root);
  Wheel& f = first.AddComponent<Wheel>();
  Wheel& g = Create("grandchild", &first).AddComponent<Wheel>();
  Wheel& s = Create("second", &root).AddComponent<Wheel>();
  // Added last of all, yet expected second: results are grouped by object in hierarchy order, and
  // within one object they follow the order of adding.
  Wheel& r2 = root.AddComponent<Wheel>();

  EXPECT_THAT(root.GetComponentsInChildren<Wheel>(), ElementsAre(&r, &r2, &f, &g, &s));
}

TEST_F(SceneQueryTest, ComponentInParentLooksAtTheObjectItselfFirstThenEachAncestor) {
  GameObject& root = Create("root");
  Seat& rootSeat = root.AddComponent<Seat>();
  GameObject& middle = Create("middle", &root);
  Wheel& middleWheel = middle.AddComponent<Wheel>();
  GameObject& leaf = Create("leaf", &middle);
  Wheel& leafWheel = leaf.AddComponent<Wheel>();

  EXPECT_EQ(leaf.GetComponentInParent<Wheel>(), &leafWheel);
  EXPECT_EQ(leaf.GetComponentInParent<Seat>(), &rootSeat);
  EXPECT_EQ(middle.GetComponentInParent<Wheel>(), &middleWheel);
  // The search goes upward only, so the wheels on middle and leaf don't count for root.
  EXPECT_EQ(root.GetComponentInParent<Wheel>(), nullptr);
}

TEST_F(SceneQueryTest, ComponentMarkedForDestructionIsNoLongerFound) {
  GameObject& object = Create("o");
  Wheel& doomed = object.AddComponent<Wheel>();
  Wheel& kept = object.AddComponent<Wheel>();
  // No step follows, so the component is still waiting for removal when the lookups below must
  // already pass over it.
  scene().Destroy(doomed);

  EXPECT_EQ(object.GetComponent<Wheel>(), &kept);
  EXPECT_THAT(object.GetComponents<Wheel>(), ElementsAre(&kept));
}

TEST_F(SceneQueryTest, LookupsSeeEveryChangeMadeAfterAnEarlierLookupOfTheSameType) {
  // Each lookup below follows one of the same type, so an answer kept from
  // the earlier one would show up as a wrong result.
  GameObject& object = Create("o");
  EXPECT_EQ(object.GetComponent<Wheel>(), nullptr);
  EXPECT_THAT(object.GetComponents<Wheel>(), ElementsAre());

  SpareWheel& spare = object.AddComponent<SpareWheel>();
  EXPECT_EQ(object.GetComponent<Wheel>(), &spare) << "a derived type is found by its base";
  EXPECT_EQ(object.GetComponent<SpareWheel>(), &spare);
  EXPECT_EQ(object.GetComponent<Seat>(), nullptr);

  // The spare was added earlier, so it stays ahead of this wheel in every list that holds both.
  Wheel& wheel = object.AddComponent<Wheel>();
  EXPECT_THAT(object.GetComponents<Wheel>(), ElementsAre(&spare, &wheel));
  EXPECT_THAT(object.GetComponents<SpareWheel>(), ElementsAre(&spare));
  std::vector<Wheel*> walked;
  object.ForEachComponent<Wheel>([&](Wheel& w) { walked.push_back(&w); });
  EXPECT_THAT(walked, ElementsAre(&spare, &wheel));

  // From here the spare must be gone from single lookups, lists and walks alike, before any frame
  // has ended.
  scene().Destroy(spare);
  EXPECT_EQ(object.GetComponent<Wheel>(), &wheel);
  EXPECT_EQ(object.GetComponent<SpareWheel>(), nullptr);
  walked.clear();
  object.ForEachComponent<Wheel>([&](Wheel& w) { walked.push_back(&w); });
  EXPECT_THAT(walked, ElementsAre(&wheel));

  Step();  // the destroyed one is removed at the frame's end
  EXPECT_THAT(object.GetComponents<Wheel>(), ElementsAre(&wheel));
  // The earlier search for a Seat found nothing, so a remembered empty answer would fail here.
  Seat& seat = object.AddComponent<Seat>();
  EXPECT_EQ(object.GetComponent<Seat>(), &seat);
  std::vector<Wheel*> inChildren;
  object.GetComponentsInChildren(inChildren);
  EXPECT_THAT(inChildren, ElementsAre(&wheel));
}

TEST_F(SceneQueryTest, PartsOfADestroyedObjectStayFindableUntilTheFrameEnds) {
  GameObject& object = Create("o");
  Wheel& wheel = object.AddComponent<Wheel>();
  GameObject& child = Create("child", &object);
  Wheel& childWheel = child.AddComponent<Wheel>();
  // Destroying the object marks its own components and those of its child, as the IsDestroyed
  // checks show, but unlike a component destroyed alone they can still be looked up.
  scene().Destroy(object);

  // Its components still run this frame and must still find each other.
  EXPECT_EQ(object.GetComponent<Wheel>(), &wheel);
  EXPECT_EQ(child.GetComponent<Wheel>(), &childWheel);
  EXPECT_TRUE(wheel.IsDestroyed());
  EXPECT_TRUE(childWheel.IsDestroyed());
}

// ---------------------------------------------------------------------------------------------
// Searching the scene

TEST_F(SceneQueryTest, FindFirstObjectByTypeReturnsTheFirstCreatedOnAnActiveObject) {
  // This wheel is the oldest in the scene, but its object is switched off, so the search has to go
  // on to a younger one.
  GameObject& parked = Create("parked");
  parked.AddComponent<Wheel>();
  parked.SetActive(false);
  GameObject& orphanParent = Create("garage");
  // Active by its own flag but held off by its parent, so this wheel must be left out too.
  Create("inGarage", &orphanParent).AddComponent<Wheel>();
  orphanParent.SetActive(false);
  Wheel& first = Create("first").AddComponent<Wheel>();
  Wheel& second = Create("second").AddComponent<Wheel>();

  EXPECT_EQ(scene().FindFirstObjectByType<Wheel>(), &first);
  EXPECT_THAT(scene().FindObjectsByType<Wheel>(), ElementsAre(&first, &second));
  EXPECT_EQ(scene().FindFirstObjectByType<Seat>(), nullptr);

  // Back on, the oldest wheel wins again: the order goes by creation, not by when an object became
  // active.
  parked.SetActive(true);
  EXPECT_EQ(scene().FindFirstObjectByType<Wheel>(), parked.GetComponent<Wheel>());
}

TEST_F(SceneQueryTest, ObjectsStillBeingBuiltFromATemplateAreNotFound) {
  Wheel* foundWhileBuilding = nullptr;
  GameObject* namedWhileBuilding = nullptr;
  const Template car("car", [&](GameObject& root) {
    root.AddComponent<Wheel>();
    // The wheel is already attached at this point, yet neither search may return an object whose
    // builder is still running.
    foundWhileBuilding = root.scene().FindFirstObjectByType<Wheel>();
    namedWhileBuilding = root.scene().Find("car");
  });
  GameObject& built = scene().Instantiate(car);

  EXPECT_EQ(foundWhileBuilding, nullptr);
  EXPECT_EQ(namedWhileBuilding, nullptr);
  EXPECT_EQ(scene().FindFirstObjectByType<Wheel>(), built.GetComponent<Wheel>());
  EXPECT_EQ(scene().Find("car"), &built);
}

TEST_F(SceneQueryTest, FindByNameSkipsInactiveObjectsAndRootsListsOnlyTopLevelObjects) {
  GameObject& a = Create("cone");
  // The first of two objects with the same name is inactive, so Find must carry on to the second
  // instead of giving up at the first match.
  a.SetActive(false);
  GameObject& b = Create("cone");
  GameObject& child = Create("child", &b);

  EXPECT_EQ(scene().Find("cone"), &b);
  EXPECT_EQ(scene().Find("child"), &child);
  EXPECT_EQ(scene().Find("nobody"), nullptr);
  // Inactive objects still count as roots; child is left out because it has a parent.
  EXPECT_THAT(scene().Roots(), ElementsAre(&a, &b));

  scene().Destroy(b);
  Step();
  // The inactive cone still exists, but Find passes over it, and child went together with its
  // parent b.
  EXPECT_EQ(scene().Find("cone"), nullptr);
  EXPECT_EQ(scene().Find("child"), nullptr);
  EXPECT_THAT(scene().Roots(), ElementsAre(&a));
}

}  // namespace
}  // namespace engine::testing

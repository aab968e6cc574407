/*
 * Checks how objects and components leave a scene. A Destroy call only marks its target; the rest
 * of the frame still runs with it, and the teardown follows at the end of the step. Recorders
 * write their lifecycle moments into a journal, so a typical test builds a small scene, steps once
 * to get past Start, empties the journal with Take, destroys something, steps again and compares
 * the new entries in order. Handles tell from outside when a target is really gone. The last tests
 * let a short-lived Engine go out of scope to check the same teardown at shutdown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/recorder.h"
#include "platform/core/routine.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using DestructionTest = EngineTest;

TEST_F(DestructionTest,
       DestroyInUpdateKeepsTheObjectRunningToTheFrameEndThenDisablesAndDestroysInHierarchyOrder) {
  Recorder& killer = Record(Create("killer"), "k");
  // Keeps the killer out of the journal, so that the lists below hold the victim's entries alone.
  // Its hooks run all the same.
  killer.recordFrames = false;
  GameObject& victim = Create("victim");
  Record(victim, "v1");
  Record(victim, "v2");
  GameObject& wheel = Create("wheel", &victim);
  Recorder& vc = Record(wheel, "vc");

  const Handle<GameObject> victimHandle(&victim);
  const Handle<GameObject> wheelHandle(&wheel);
  const Handle<Component> vcHandle(&vc);
  bool usableInLateUpdate = false;
  // The first Step is frame 1, so this Destroy falls inside the second one, when Start and the
  // first frame's entries have already been taken away.
  killer.onUpdate = [&](Recorder& self) {
    if (self.time().frameCount == 2) self.scene().Destroy(victim);
  };
  killer.onLateUpdate = [&](Recorder& self) {
    if (self.time().frameCount != 2) return;
    // Later in the same frame the mark has spread from the victim to its child and the child's
    // component, yet the handles still resolve and the child is still attached.
    usableInLateUpdate = victimHandle && wheelHandle && vcHandle && victim.IsDestroyed() &&
                         wheel.IsDestroyed() && vc.IsDestroyed() && victim.transform().ChildCount() == 1;
  };
  Step();
  Take();
  const int objectsBefore = scene().ObjectCount();

  Step();

  EXPECT_THAT(Take(), ElementsAre("v1.Update", "v2.Update", "vc.Update",              //
                                  "v1.LateUpdate", "v2.LateUpdate", "vc.LateUpdate",  //
                                  "v1.OnDisable", "v2.OnDisable", "vc.OnDisable",     //
                                  "v1.OnDestroy", "v2.OnDestroy", "vc.OnDestroy"));
  EXPECT_TRUE(usableInLateUpdate);
  EXPECT_TRUE(victimHandle.IsMissing());
  EXPECT_TRUE(wheelHandle.IsMissing());
  EXPECT_TRUE(vcHandle.IsMissing());
  // Missing and unset are separate states: this handle once had a target, so it must not look like
  // one that was never assigned.
  EXPECT_FALSE(victimHandle.IsUnset());
  // Two objects go, victim and wheel. The killer stays.
  EXPECT_EQ(scene().ObjectCount(), objectsBefore - 2);
  EXPECT_EQ(scene().Find("victim"), nullptr);

  // One more step shows that no moment is delivered late or a second time.
  Step();
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(DestructionTest, HandlesResolveUntilTheEndOfTheStepInWhichDestroyWasCalled) {
  GameObject& object = Create("o");
  Recorder& r = Record(object, "r");
  const Handle<GameObject> objectHandle(&object);
  const Handle<Recorder> recorderHandle(&r);

  scene().Destroy(object);
  // No step has run since Destroy, so both handles must still give the original addresses.
  EXPECT_EQ(objectHandle.Get(), &object);
  EXPECT_EQ(recorderHandle.Get(), &r);

  Step();
  EXPECT_EQ(objectHandle.Get(), nullptr);
  EXPECT_EQ(recorderHandle.Get(), nullptr);
}

TEST_F(DestructionTest, TeardownDeliversOnlyTheMomentsTheComponentHadBegun) {
  struct Case {
    const char* name;
    std::function<void(GameObject&, Recorder&)> prepare;
    // Chooses between the two ways in: Destroy on the recorder alone or on the object that holds
    // it.
    bool destroyComponentOnly;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"enabled, whole object", [](GameObject&, Recorder&) {}, false, {"r.OnDisable", "r.OnDestroy"}},
      {"enabled, component only", [](GameObject&, Recorder&) {}, true, {"r.OnDisable", "r.OnDestroy"}},
      {"disabled", [](GameObject&, Recorder& r) { r.SetEnabled(false); }, false, {"r.OnDestroy"}},
      {"object deactivated after awake",
       [](GameObject& o, Recorder&) { o.SetActive(false); },
       false,
       {"r.OnDestroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& object = Create("o");
    Recorder& r = Record(object, "r");
    // Gets Awake, OnEnable and Start over with, so that prepare acts on a component in full swing.
    Step();
    c.prepare(object, r);
    // Must come after prepare: SetEnabled(false) and SetActive(false) cause an OnDisable of their
    // own, which would otherwise be counted as part of the teardown.
    Take();

    if (c.destroyComponentOnly) {
      scene().Destroy(r);
    } else {
      scene().Destroy(object);
    }
    Step();
    // An enabled recorder still gets Update and LateUpdate in the step that destroys it; the
    // "r.On" filter drops these and leaves the teardown.
    EXPECT_EQ(Only(Take(), "r.On"), c.expected);
  }
}

TEST_F(DestructionTest, ComponentNeverAwokenGetsNoOnDestroy) {
  for (const bool componentOnly : {false, true}) {
    SCOPED_TRACE(componentOnly ? "component" : "object");
    GameObject& object = Create("sleeper");
    // Has to precede Record. On an active object the recorder would awake as soon as it was added,
    // and OnDestroy is owed only to a component that has had its Awake.
    object.SetActive(false);
    Recorder& r = Record(object, "r");
    const Handle<Component> handle(&r);
    if (componentOnly) {
      scene().Destroy(r);
    } else {
      scene().Destroy(object);
    }
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_TRUE(handle.IsMissing());
  }
}

TEST_F(DestructionTest, DestroyingOneComponentLeavesItsObjectAndSiblings) {
  GameObject& object = Create("o");
  Record(object, "keep");
  Recorder& gone = Record(object, "gone");
  Step();
  Take();

  scene().Destroy(gone);
  Step();

  EXPECT_THAT(Take(), ElementsAre("keep.Update", "gone.Update", "keep.LateUpdate", "gone.LateUpdate",
                                  "gone.OnDisable", "gone.OnDestroy"));
  // An ASSERT, because the next line goes through the pointer that GetComponent returns.
  ASSERT_EQ(object.GetComponents<Recorder>().size(), 1u);
  EXPECT_EQ(object.GetComponent<Recorder>()->label(), "keep");
  Step();
  EXPECT_THAT(Take(), ElementsAre("keep.Update", "keep.LateUpdate"));
}

TEST_F(DestructionTest, ObjectDestroyedInAnotherOnDestroyGoesInTheSameFlush) {
  GameObject& first = Create("first");
  GameObject& second = Create("second");
  Recorder& a = Record(first, "a");
  Record(second, "b");
  // Runs while the flush at the end of the step is already under way, so second must join that
  // flush and not wait for the next step.
  a.onDestroy = [&](Recorder& self) { self.scene().Destroy(second); };
  const Handle<GameObject> secondHandle(&second);
  Step();
  Take();

  scene().Destroy(first);
  Step();

  // b's two entries come after both of a's because second was not yet marked when first was
  // disabled.
  EXPECT_THAT(Only(Take(), ".On"), ElementsAre("a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"));
  EXPECT_TRUE(secondHandle.IsMissing());
  EXPECT_EQ(scene().ObjectCount(), 0);
}

TEST_F(DestructionTest, DestroyingPartsBeforeTheWholeStillTearsTheWholeDownOnceInHierarchyOrder) {
  enum class Part { Parent, Child, SecondComponent };
  using enum Part;
  // Each order ends with the parent, so all four must give the same journal. The first one
  // destroys the parent twice to show that a repeated call adds nothing.
  const std::vector<Part> orders[] = {
      {Parent, Parent},
      {Child, Parent},
      {SecondComponent, Parent},
      {SecondComponent, Child, Parent},
  };
  for (const std::vector<Part>& order : orders) {
    // The distance from the start of the array is the case number: the third order is reported as
    // #2.
    SCOPED_TRACE(::testing::Message() << "order #" << (&order - orders));
    GameObject& parent = Create("parent");
    Record(parent, "a").recordFrames = false;
    Recorder& b = Record(parent, "b");
    b.recordFrames = false;
    GameObject& child = Create("child", &parent);
    Record(child, "c").recordFrames = false;
    Step();
    Take();

    for (Part part : order) {
      if (part == Parent) scene().Destroy(parent);
      if (part == Child) scene().Destroy(child);
      if (part == SecondComponent) scene().Destroy(b);
    }
    Step();

    // Hierarchy order wins over call order. With {Child, Parent} the child was marked first, yet
    // "c.OnDisable" still follows those of a and b.
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "b.OnDisable", "c.OnDisable", "a.OnDestroy", "b.OnDestroy",
                                    "c.OnDestroy"));
    EXPECT_EQ(scene().ObjectCount(), 0);
  }
}

// Shows when a coroutine frame is freed and whether it was ever resumed. The probe lives in the
// frame and leaves "late.frame destroyed" as it goes, while "touched" would appear only if the
// routine ran on after NextFrame. The frame holds just references to the journal and the recorder,
// so it must not be resumed once the recorder is gone.
Routine NoteNextFrame(Journal& journal, Recorder& self) {
  FrameProbe probe{journal, "late"};
  co_await NextFrame();
  self.Note("touched");
}

TEST_F(DestructionTest, RoutineStartedDuringTheTeardownOnAnAlreadyDisabledSiblingDoesNotOutliveIt) {
  GameObject& object = Create("o");
  Recorder& x = Record(object, "x");
  Recorder& y = Record(object, "y");
  x.recordFrames = y.recordFrames = false;
  // x comes before y and has had its OnDisable by now, so stopping its routines at that moment
  // alone would miss this one. The frame has to be freed before "x.OnDestroy".
  y.onDisable = [&x, this](Recorder&) { x.StartRoutine(NoteNextFrame(journal, x)); };
  Step();
  Take();

  scene().Destroy(object);
  // Three steps and not one, so that a routine left alive would have time to resume and write
  // "x.touched".
  Step(3);

  EXPECT_THAT(Take(), ElementsAre("x.OnDisable", "y.OnDisable", "late.frame destroyed", "x.OnDestroy",
                                  "y.OnDestroy"));
}

TEST_F(DestructionTest, ChildCreatedInOnDestroyIsTornDownWithItsParent) {
  GameObject& object = Create("o");
  Recorder& x = Record(object, "x");
  x.recordFrames = false;
  // The parent is already being destroyed here. The new child awakes at once, starts a routine,
  // and must then go through a complete teardown of its own in the same flush: disabled, routine
  // frame freed, destroyed.
  x.onDestroy = [this](Recorder& self) {
    Recorder& late = Record(Create("late", &self.gameObject()), "c");
    late.recordFrames = false;
    late.StartRoutine(NoteNextFrame(journal, late));
  };
  Step();
  Take();

  scene().Destroy(object);
  Step(3);

  EXPECT_THAT(Take(), ElementsAre("x.OnDisable", "x.OnDestroy", "c.Awake", "c.OnEnable", "c.OnDisable",
                                  "late.frame destroyed", "c.OnDestroy"));
  EXPECT_EQ(scene().ObjectCount(), 0);
}

TEST_F(DestructionTest, FreedIdSlotTakenByANewObjectDoesNotReviveAnOldHandle) {
  GameObject& old = Create("old");
  const Handle<GameObject> oldHandle(&old);
  // Copied by value because old no longer exists after the Step below.
  const ObjectId oldId = old.Id();
  scene().Destroy(old);
  Step();
  ASSERT_TRUE(oldHandle.IsMissing());

  GameObject* reuser = nullptr;
  // Which free slot a new object takes is left open, so up to 64 are tried. Each one stays in the
  // scene, so the next has to use another slot.
  for (int i = 0; i < 64 && !reuser; ++i) {
    GameObject& fresh = Create("fresh");
    if (fresh.Id().index == oldId.index) reuser = &fresh;
  }
  ASSERT_NE(reuser, nullptr) << "no new object took the freed slot";
  // The index is equal but the ids are not, so a handle can tell the new tenant from the old one.
  EXPECT_NE(reuser->Id(), oldId);
  EXPECT_TRUE(oldHandle.IsMissing());
  EXPECT_EQ(Handle<GameObject>(reuser).Get(), reuser);
}

TEST_F(DestructionTest, ShuttingTheEngineDownDisablesAndDestroysEveryAwakeComponent) {
  // Declared outside the block so that it outlives the engine, whose destructor writes the entries
  // under test.
  Journal local;
  {
    Engine shortLived;
    GameObject& root = shortLived.GetScene().CreateObject("root");
    root.AddComponent<Recorder>("p", local);
    shortLived.GetScene().CreateObject("child", &root.transform()).AddComponent<Recorder>("c", local);
    GameObject& asleep = shortLived.GetScene().CreateObject("asleep");
    asleep.SetActive(false);
    asleep.AddComponent<Recorder>("z", local);
    shortLived.Step(kFrame);
    // The last statement before the engine goes out of scope, so the journal then holds nothing
    // but the shutdown.
    local.clear();
  }
  // Both components are disabled before either is destroyed. z never awoke, since its object was
  // inactive when it was added, and leaves no entry.
  EXPECT_THAT(local, ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
}

TEST_F(DestructionTest, ObjectSpawnedWhileTheEngineShutsDownIsTornDownToo) {
  Journal local;
  {
    Engine shortLived;
    Recorder& car = shortLived.GetScene().CreateObject("car").AddComponent<Recorder>("car", local);
    car.onDestroy = [&local](Recorder& self) {
      self.scene().CreateObject("debris").AddComponent<Recorder>("debris", local);
    };
    shortLived.Step(kFrame);
    local.clear();
  }
  // The debris goes through its own Awake and OnEnable and is then torn down, but has no Start, as
  // no further frame runs.
  EXPECT_THAT(local, ElementsAre("car.OnDisable", "car.OnDestroy", "debris.Awake", "debris.OnEnable",
                                 "debris.OnDisable", "debris.OnDestroy"));
}

TEST_F(DestructionTest, SceneThatKeepsSpawningWhileItClosesIsCutOffWithAWarning) {
  Journal local;
  LogCapture log;
  {
    Engine shortLived;
    std::function<void(Recorder&)> respawn;
    respawn = [&](Recorder& self) {
      self.scene().CreateObject("phoenix").AddComponent<Recorder>("phoenix", local).onDestroy = respawn;
    };
    shortLived.GetScene().CreateObject("phoenix").AddComponent<Recorder>("phoenix", local).onDestroy =
        respawn;
  }
  // A lower bound and not an exact number, so the limit on rounds can change without touching this
  // test.
  EXPECT_GT(Count(local, "phoenix.OnDestroy"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace engine::testing

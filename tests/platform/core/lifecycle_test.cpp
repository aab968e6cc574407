/*
 * Pins down the order in which an engine calls its components: validation, Awake and OnEnable
 * while objects are built or activated, then Start, FixedUpdate, Update and LateUpdate as frames
 * are stepped. Recorders write a labelled entry to a shared journal for the callbacks they record;
 * Take returns the entries so far and empties the journal, so each expectation covers what
 * happened since the previous Take. Hooks such as onAwake and onUpdate let a test look at the
 * scene or clock from inside a callback. Other tests cover time scale, activation, component
 * enabling and application pause.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/recorder.h"
#include "platform/core/template.h"
#include "platform/core/time.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Supplies the common tree for the build and frame order tests. Its labels a, b, c follow
// hierarchy order, root before child and components in the order they were added, so an expected
// list can be read as that order.
class LifecycleTest : public EngineTest {
 protected:
  // Root "car" with recorders a and b, child "wheel" with recorder c.
  Template CarTemplate() {
    // The builder runs again for each Instantiate and writes to the fixture's journal through
    // this, so the template must not be instantiated after the fixture is gone.
    return Template("car", [this](GameObject& root) {
      root.AddComponent<Recorder>("a", journal);
      root.AddComponent<Recorder>("b", journal);
      root.CreateChild("wheel").AddComponent<Recorder>("c", journal);
    });
  }
};

// ---------------------------------------------------------------------------------------------
// Building from a template

TEST_F(LifecycleTest, TemplateValidatesEveryComponentBeforeAwakeningAnyInHierarchyOrder) {
  const Template car = CarTemplate();
  scene().Instantiate(car);

  // Validation is a full pass over the tree, while Awake and OnEnable run as a pair per component.
  // So a is already enabled when b awakes, and Awake code must not count on later components
  // having awoken.
  EXPECT_THAT(Take(), ElementsAre("a.OnValidate", "b.OnValidate", "c.OnValidate",  //
                                  "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"));
}

TEST_F(LifecycleTest, ParentAwakeSeesTheWholeTreeInPlace) {
  size_t recordersSeen = 0;
  const Recorder* childSeen = nullptr;
  const Template car("car", [&](GameObject& root) {
    Recorder& a = root.AddComponent<Recorder>("a", journal);
    // The hook is set while the tree is still being built, yet it sees b and the wheel added
    // further down, because Awake waits until the builder has returned. The captured locals must
    // outlive Instantiate.
    a.onAwake = [&](Recorder& self) {
      recordersSeen = self.gameObject().GetComponentsInChildren<Recorder>().size();
      Transform* wheel = self.transform().Find("wheel");
      childSeen = wheel ? wheel->gameObject().GetComponentInChildren<Recorder>() : nullptr;
    };
    root.AddComponent<Recorder>("b", journal);
    root.CreateChild("wheel").AddComponent<Recorder>("c", journal);
  });

  GameObject& root = scene().Instantiate(car);

  // Three counts a and b on the root itself plus c on the wheel: the search includes the object it
  // starts from.
  EXPECT_EQ(recordersSeen, 3u);
  ASSERT_NE(childSeen, nullptr);
  EXPECT_EQ(childSeen->label(), "c");
  EXPECT_EQ(childSeen, root.transform().GetChild(0).gameObject().GetComponent<Recorder>());
}

TEST_F(LifecycleTest, InstantiatingTwiceBuildsIndependentTrees) {
  const Template car = CarTemplate();
  GameObject& first = scene().Instantiate(car);
  GameObject& second = scene().Instantiate(car);

  EXPECT_NE(&first, &second);
  EXPECT_EQ(first.transform().ChildCount(), 1);
  EXPECT_EQ(second.transform().ChildCount(), 1);
  // Both trees write to the one journal, so one Awake per tree gives two entries.
  EXPECT_EQ(Count(journal, "c.Awake"), 2);
}

TEST_F(LifecycleTest, InstantiatedUnderAParentTheRootIsInPlaceForAwakeAndKeepsItsLocalPose) {
  GameObject& track = Create("track");
  track.transform().SetLocalPosition({10, 0, 0});
  const Transform* parentSeenInAwake = nullptr;
  Vector3 positionSeenInAwake{};
  const Template cone("cone", [&](GameObject& root) {
    root.transform().SetLocalPosition({1, 2, 3});
    root.AddComponent<Recorder>("cone", journal).onAwake = [&](Recorder& self) {
      parentSeenInAwake = self.transform().Parent();
      positionSeenInAwake = self.transform().Position();
    };
  });

  GameObject& placed = scene().Instantiate(cone, &track.transform());

  EXPECT_EQ(placed.transform().Parent(), &track.transform());
  EXPECT_EQ(parentSeenInAwake, &track.transform());
  // The parent sits at x = 10 and the cone's local position is (1, 2, 3), giving (11, 2, 3) in the
  // world. Were the parent attached after Awake, the hook would have seen (1, 2, 3).
  EXPECT_EQ(positionSeenInAwake, Vector3(11, 2, 3));
  EXPECT_EQ(placed.transform().LocalPosition(), Vector3(1, 2, 3));
}

TEST_F(LifecycleTest, InstantiatedUnderAnInactiveParentNothingWakesUntilTheParentIsActivated) {
  GameObject& pool = Create("pool");
  pool.SetActive(false);
  const Template car = CarTemplate();
  scene().Instantiate(car, &pool.transform());
  // Validation does not depend on being active; Awake and OnEnable do, and they stay pending until
  // the pool is switched on.
  EXPECT_THAT(Take(), ElementsAre("a.OnValidate", "b.OnValidate", "c.OnValidate"));

  pool.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"));
}

// ---------------------------------------------------------------------------------------------
// Frame order

TEST_F(LifecycleTest, StartRunsInTheNextStepBeforeTheFirstFixedUpdateThenUpdateThenLateUpdate) {
  const Template car = CarTemplate();
  GameObject& root = scene().Instantiate(car);
  // FixedUpdate entries are opt-in, so the tests that don't ask for them need not list them.
  for (Recorder* r : root.GetComponentsInChildren<Recorder>())
    r->recordFixedUpdates = true;
  Take();

  // One whole fixed step per frame, so the first frame has a FixedUpdate to come after Start.
  Step(1, 0.02f);

  // A phase finishes for all three recorders before the next one begins, so LateUpdate can rely on
  // every Update of that frame being done.
  EXPECT_THAT(Take(), ElementsAre("a.Start", "b.Start", "c.Start",                    //
                                  "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate",  //
                                  "a.Update", "b.Update", "c.Update",                 //
                                  "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"));
  Step(1, 0.02f);
  EXPECT_THAT(Only(Take(), "Start"), IsEmpty());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsInTheNextFrameNotThisOne) {
  Recorder& spawner = Record(Create("spawner"), "spawner");
  spawner.recordFrames = false;
  Take();
  spawner.onUpdate = [&](Recorder& self) {
    // The frame check keeps the spawner from creating another object in the second step, which
    // would add entries to the expected list.
    if (self.time().frameCount == 1) Record(Create("late"), "late");
  };
  Step();
  // Awake and OnEnable run at once, inside the spawner's Update, while Start and the frame
  // callbacks wait. The spawner's own Update is missing here because recordFrames is off.
  EXPECT_THAT(Take(), ElementsAre("spawner.Start", "late.Awake", "late.OnEnable"));

  Step();
  EXPECT_THAT(Take(), ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

TEST_F(LifecycleTest, OneSecondOfFramesRunsTheFixedStepsThatScaledTimeAllows) {
  struct Case {
    float frame;
    float scale;
    int fixedSteps;
  };
  // Fixed steps are scaled game time divided by 0.02 s, whatever the frame length: one second at
  // scale 1 gives 50, at 0.5 gives 25 and at 2 gives 100.
  const Case cases[] = {
      {1.0f / 60.0f, 1.0f, 50}, {1.0f / 30.0f, 1.0f, 50}, {1.0f / 120.0f, 1.0f, 50},
      {0.05f, 1.0f, 50},        {1.0f / 60.0f, 0.5f, 25}, {1.0f / 60.0f, 2.0f, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "frame " << c.frame << " scale " << c.scale);
    // Declared before the engine so that it outlives the recorder writing to it. A new engine per
    // case also keeps leftover fixed time from leaking into the next one.
    Journal local;
    Engine fresh;
    fresh.SetTimeScale(c.scale);
    fresh.GetScene().CreateObject("o").AddComponent<Recorder>("r", local).recordFixedUpdates = true;
    // Adding 0.5 rounds to the nearest frame count; a plain cast would drop a frame when the
    // division lands just under a whole number.
    const int frames = static_cast<int>(1.0f / c.frame + 0.5f);
    fresh.StepFrames(frames, c.frame);

    EXPECT_EQ(Count(local, "r.FixedUpdate"), c.fixedSteps);
    EXPECT_EQ(Count(local, "r.Update"), frames);
  }
}

TEST_F(LifecycleTest, TimeScaleZeroRunsNoFixedStepButUpdateStillRunsWithZeroDeltaTime) {
  Recorder& r = Record(Create("o"), "r");
  r.recordFixedUpdates = true;
  std::vector<float> updateDeltas;
  std::vector<float> fixedDeltas;
  r.onUpdate = [&](Recorder& self) { updateDeltas.push_back(self.time().deltaTime); };
  r.onFixedUpdate = [&](Recorder& self) { fixedDeltas.push_back(self.time().deltaTime); };
  // Gets Start and one frame at normal speed out of the way, so the entries and deltas checked
  // below belong to time scale zero.
  Step();
  Take();
  updateDeltas.clear();

  engine.SetTimeScale(0);
  StepSeconds(1.0);

  EXPECT_EQ(Count(journal, "r.FixedUpdate"), 0);
  EXPECT_EQ(Count(journal, "r.Update"), 60);
  EXPECT_EQ(Count(journal, "r.LateUpdate"), 60);
  for (float d : updateDeltas)
    EXPECT_EQ(d, 0.0f);
  // The unscaled delta ignores the time scale, so code that must keep moving while the game is
  // frozen can read it.
  EXPECT_EQ(engine.GetTime().unscaledDeltaTime, kFrame);

  engine.SetTimeScale(0.5f);
  updateDeltas.clear();
  StepSeconds(1.0);
  ASSERT_FALSE(updateDeltas.empty());
  EXPECT_FLOAT_EQ(updateDeltas.back(), kFrame * 0.5f);
  ASSERT_FALSE(fixedDeltas.empty());
  // Slowing time makes fixed steps rarer, not shorter: each still reports the full fixed delta at
  // half speed.
  for (float d : fixedDeltas)
    EXPECT_EQ(d, engine.GetTime().fixedDeltaTime);
}

TEST_F(LifecycleTest, FixedUpdateReadsTheFixedClockAndUpdateTheFrameClock) {
  Recorder& r = Record(Create("o"), "r");
  r.recordFrames = false;
  std::vector<double> fixedTimes;
  double updateTime = -1;
  r.onFixedUpdate = [&](Recorder& self) {
    EXPECT_TRUE(self.time().inFixedStep);
    fixedTimes.push_back(self.time().time);
  };
  r.onUpdate = [&](Recorder& self) {
    EXPECT_FALSE(self.time().inFixedStep);
    updateTime = self.time().time;
  };
  // A 0.05 s frame holds the fixed steps ending at 0.02 and 0.04; the rest carries over.
  Step(1, 0.05f);
  ASSERT_EQ(fixedTimes.size(), 2u);
  EXPECT_NEAR(fixedTimes[0], 0.02, 1e-6);
  EXPECT_NEAR(fixedTimes[1], 0.04, 1e-6);
  EXPECT_NEAR(updateTime, 0.05, 1e-6);

  Step(1, 0.05f);
  // The first frame leaves 0.01 s over. With the next 0.05 s that makes 0.06 s, enough for three
  // more steps ending at 0.06, 0.08 and 0.10, hence five in all.
  ASSERT_EQ(fixedTimes.size(), 5u);
  EXPECT_NEAR(fixedTimes[4], 0.10, 1e-6);
  EXPECT_NEAR(updateTime, 0.10, 1e-6);
  EXPECT_EQ(engine.GetTime().frameCount, 2);
}

TEST_F(LifecycleTest, AStalledFrameAdvancesGameTimeByAtMostTheLongestFrame) {
  Step(1, 5.0f);
  const Time& t = engine.GetTime();
  // Scaled time is capped for a single frame, which bounds the fixed steps a stall can trigger,
  // while the unscaled and real-time clocks take the whole five seconds.
  EXPECT_NEAR(t.time, t.maximumDeltaTime, 1e-6);
  EXPECT_NEAR(t.unscaledTime, 5.0, 1e-6);
  EXPECT_NEAR(t.realtimeSinceStartup, 5.0, 1e-6);
}

// ---------------------------------------------------------------------------------------------
// Activation

TEST_F(LifecycleTest, ObjectInactiveAtBuildIsNotAwokenUntilActivated) {
  const Template car("car", [this](GameObject& root) {
    root.AddComponent<Recorder>("a", journal);
    GameObject& wheel = root.CreateChild("wheel");
    wheel.AddComponent<Recorder>("c", journal);
    // Switched off inside the builder, before the Awake pass, so c is validated and then skipped.
    // Recorder a runs as usual, which is why the checks filter on "c.".
    wheel.SetActive(false);
  });
  GameObject& root = scene().Instantiate(car);
  GameObject& wheel = root.transform().GetChild(0).gameObject();
  Step(3);
  EXPECT_THAT(Only(Take(), "c."), ElementsAre("c.OnValidate"));

  wheel.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("c.Awake", "c.OnEnable"));
  Step();
  EXPECT_THAT(Only(Take(), "c."), ElementsAre("c.Start", "c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheChildAndReactivatingEnablesItWithoutASecondAwakeOrStart) {
  GameObject& parent = Create("parent");
  Record(parent, "p");
  GameObject& child = Create("child", &parent);
  Record(child, "c");
  Step();
  Take();

  parent.SetActive(false);
  // Disabling goes parent first, the same order as enabling, not the reverse. The child keeps its
  // own active flag, and only its state in the hierarchy changes.
  EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable"));
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  Step(2);
  EXPECT_THAT(Take(), IsEmpty());

  parent.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("p.OnEnable", "c.OnEnable"));
  Step();
  EXPECT_THAT(Take(), ElementsAre("p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"));
}

TEST_F(LifecycleTest, ChildInactiveItselfStaysDisabledWhenItsParentIsReactivated) {
  GameObject& parent = Create("parent");
  GameObject& child = Create("child", &parent);
  Record(child, "c");
  child.SetActive(false);
  parent.SetActive(false);
  // Drops the Awake, OnEnable and OnDisable entries of c, which was awake before it was switched
  // off. That is why activating it later gives OnEnable alone.
  Take();

  parent.SetActive(true);
  EXPECT_THAT(Take(), IsEmpty());
  child.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("c.OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButGetsNoEnableOrStartUntilEnabled) {
  Recorder* r = nullptr;
  const Template t("t", [&](GameObject& root) {
    r = &root.AddComponent<Recorder>("r", journal);
    r->SetEnabled(false);
  });
  scene().Instantiate(t);
  Step(2);
  // A disabled component on an active object still awakes, unlike one on an inactive object, which
  // waits for activation.
  EXPECT_THAT(Take(), ElementsAre("r.OnValidate", "r.Awake"));
  EXPECT_FALSE(r->IsActiveAndEnabled());

  r->SetEnabled(true);
  EXPECT_THAT(Take(), ElementsAre("r.OnEnable"));
  Step();
  EXPECT_THAT(Take(), ElementsAre("r.Start", "r.Update", "r.LateUpdate"));

  // Toggling between frames reports both changes at once but does not bring a second Start.
  r->SetEnabled(false);
  r->SetEnabled(true);
  Step();
  EXPECT_THAT(Take(), ElementsAre("r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsOnlyOnceEnabledAgain) {
  Recorder& r = Record(Create("o"), "r");
  // Start was already due when the component is switched off. It must be held back, neither run
  // while disabled nor lost, and then run exactly once.
  r.SetEnabled(false);
  Step(2);
  EXPECT_THAT(Only(Take(), "Start"), IsEmpty());

  r.SetEnabled(true);
  Step(2);
  EXPECT_EQ(Count(Take(), "r.Start"), 1);
}

// ---------------------------------------------------------------------------------------------
// Application pause

// Update phases reached by every way a class can have them: its own override, one inherited
// from a base, and a private override the engine cannot name; and a class with none of them
// next to those, destroyed mid-run, does not disturb them.
struct PhaseCounts {
  int fixed = 0;
  int update = 0;
  int late = 0;
};
class CountsFixed : public Component {
 public:
  explicit CountsFixed(PhaseCounts& counts) : counts_(counts) {}
  void FixedUpdate() override { ++counts_.fixed; }

 protected:
  // Refers to counters that live in the test body, while the component lives on in the fixture's
  // engine. No frame may run once the test body has returned.
  PhaseCounts& counts_;
};
class InheritsFixedAddsLate : public CountsFixed {
 public:
  using CountsFixed::CountsFixed;
  void LateUpdate() override { ++counts_.late; }
};
class PrivateUpdate : public Component {
 public:
  explicit PrivateUpdate(PhaseCounts& counts) : counts_(counts) {}

 private:
  void Update() override { ++counts_.update; }
  PhaseCounts& counts_;
};
class NoUpdates : public Component {};

TEST_F(LifecycleTest, EveryOverriddenUpdatePhaseIsCalledHoweverTheClassCameByIt) {
  static_assert(Component::UpdatePhases<NoUpdates>() == 0);
  // The mask must include phases inherited from a base: FixedUpdate comes from CountsFixed and
  // LateUpdate from the class itself.
  static_assert(Component::UpdatePhases<InheritsFixedAddsLate>() ==
                (Component::kFixedUpdatePhase | Component::kLateUpdatePhase));
  PhaseCounts own, inherited, hidden;
  GameObject& object = Create("o");
  NoUpdates& idle = object.AddComponent<NoUpdates>();
  object.AddComponent<CountsFixed>(own);
  object.AddComponent<InheritsFixedAddsLate>(inherited);
  object.AddComponent<PrivateUpdate>(hidden);
  Step();  // Start
  // Removes the component added first, ahead of the three that are counted, so any bookkeeping by
  // position that went wrong would show up as missed or extra calls.
  scene().Destroy(idle);
  Step(50);  // 51 frames of 1/60 s in all: 0.85 s, about 42 fixed steps of 0.02 s
  // The tolerance of one allows for rounding when fractions of a frame add up. The two fixed
  // counters below must still match exactly, since they share the same steps.
  EXPECT_NEAR(own.fixed, 42, 1);
  EXPECT_EQ(inherited.fixed, own.fixed);
  EXPECT_EQ(inherited.late, 51);
  EXPECT_EQ(hidden.update, 51);
  // No counter moved for a phase its class does not override.
  EXPECT_EQ(own.update + own.late + inherited.update + hidden.fixed + hidden.late, 0);
}

TEST_F(LifecycleTest, ApplicationPauseIsDeliveredOncePerChangeToAwakeComponentsOnActiveObjects) {
  Record(Create("shown"), "shown");
  GameObject& hidden = Create("hidden");
  Record(hidden, "hidden");
  // Deactivated after it has awoken, so its silence below comes from being inactive and not from a
  // missing Awake.
  hidden.SetActive(false);
  Take();

  engine.SetApplicationPaused(true);
  // Repeating the current state is not a change and sends nothing, hence two entries for four
  // calls.
  engine.SetApplicationPaused(true);
  EXPECT_TRUE(engine.ApplicationPaused());
  engine.SetApplicationPaused(false);
  engine.SetApplicationPaused(false);

  EXPECT_THAT(Take(), ElementsAre("shown.OnApplicationPause(true)", "shown.OnApplicationPause(false)"));
  EXPECT_FALSE(engine.ApplicationPaused());
}

}  // namespace
}  // namespace engine::testing

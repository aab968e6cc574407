// Rival spring targeting: the nearest ending spring, the timed proximity check and the choice
// made when the chosen spring is taken, on real trigger colliders and the engine's seeded
// random source.

#include "springs/enemy_runner_set_destination.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/random.h"
#include "platform/render/gizmos.h"
#include "rival_fixture.h"

namespace {

// Steps the engine frame by frame and reads back the object each rival is heading for. Most tests
// use bare seekers, which do not move by themselves, so what changes is the target and the time of
// the last completed check. The usual course is a far ending spring as the fallback target, a
// spring 1.5 units ahead as the detour, a wait for the first completed check, and then a change of
// holder or position. Seekers share one engine clock and one random source, so several tests put
// their cases in separate lanes and disable each seeker when its case ends.
class SpringTargeting : public RivalSpringTest {
 protected:
  // Steps single frames until the seeker has completed a check or `limit` frames have passed.
  void UntilChecked(EnemyRunnerSetDestination& d, int limit = 100) {
    // The time moves only when a check completes, so a seeker that keeps dropping what it finds
    // runs into the limit. At 0.02 s a frame, 100 frames make 2 s, enough for one interval of just
    // over 1 s.
    const float before = d.LastSpringCheckTime();
    StepUntil([&] { return d.LastSpringCheckTime() != before; }, limit);
  }
};

// A null list and an empty one must end the same way. No frame is stepped, so the fallback has to
// be in place as soon as the seeker has been created.
TEST_F(SpringTargeting, WithoutEndingSpringsTheTargetIsTheRivalItself) {
  engine::ObjectList empty{"empty"};
  EnemyRunnerSetDestination& missing = Seeker({0, 0, 0}, {});
  EnemyRunnerSetDestination& none = Seeker({5, 0, 0}, {.endingSprings = &empty});
  EXPECT_EQ(TargetOf(missing), &missing.gameObject());
  EXPECT_EQ(TargetOf(none), &none.gameObject());
}

// A rival that launched while every ending spring was held once stood still for the rest of
// the race, three units short of the springs.
TEST_F(SpringTargeting, ARivalStandingForWantOfAFreeEndingSpringGoesOnWhenOneIsFree) {
  SpringBehaviour& ending = Spring({2, 0, 10}, true);
  engine::ObjectList list{"ending"};
  EnemyRunnerSetDestination& d = Seeker({0, 0, 0}, {.endingSprings = &list});
  engine.Step(kStep);
  ASSERT_EQ(TargetOf(d), &d.gameObject());
  // Nothing is called on the seeker itself: one frame must be enough for it to look at the list
  // again and leave its fallback.
  list.Add(&ending.gameObject());
  engine.Step(kStep);
  EXPECT_EQ(TargetOf(d), &ending.gameObject());
}

TEST_F(SpringTargeting, TheOverlayShowsARedSphereWhereTheRivalIsHeading) {
  SpringBehaviour& ending = Spring({2, 0, 10}, true);
  engine::ObjectList list{"ending"};
  list.Add(&ending.gameObject());
  EnemyRunnerSetDestination& d = Seeker({0, 0, 0}, {.endingSprings = &list});
  engine::Gizmos& gizmos = engine::Gizmos::Of(engine);
  // Drops whatever was drawn before, so the loop below sees only the lines of this one call.
  gizmos.Clear();
  d.OnDrawGizmos();
  // Without this the loop would pass on an overlay that draws nothing.
  ASSERT_FALSE(gizmos.Lines().empty());
  const engine::Vector3 target = ending.transform().Position();
  for (const engine::Gizmos::Line& line : gizmos.Lines()) {
    EXPECT_EQ(line.color, (engine::Color{1, 0, 0, 1}));
    // A sphere of radius 0.2 around the target has every line start 0.2 from its centre.
    EXPECT_NEAR(engine::Distance(line.from, target), 0.2f, 1e-4f);
  }
}

// Seekers and springs share the same height, so only x and z count: A, B and C are each sqrt(9 +
// 100), about 10.44, away and N is 9.
TEST_F(SpringTargeting, ClosestEndingSpringPutsTakenBeforeFreeAtEqualDistanceThenKeepsListOrder) {
  // Seen from the origin, A, B and C lie at exactly the same distance, N nearer.
  SpringBehaviour& a = Spring({-3, 0, 10}, true);
  SpringBehaviour& b = Spring({3, 0, 10}, true);
  SpringBehaviour& c = Spring({-3, 0, -10}, true);
  SpringBehaviour& n = Spring({0, 0, 9}, true);
  // B has to be taken before any seeker exists, because the target is chosen at creation.
  Hold(b);
  ASSERT_FALSE(b.IsAvailable());
  struct Row {
    std::vector<SpringBehaviour*> list;
    SpringBehaviour* expected;
  };
  // The first pair shows the taken B winning from either place in the list, the second pair shows
  // list order deciding between two free springs, and the last two show that a shorter distance
  // beats both rules.
  const Row rows[] = {
      {{&a, &b}, &b}, {{&b, &a}, &b}, {{&a, &c}, &a}, {{&c, &a}, &c}, {{&a, &b, &n}, &n}, {{&n, &a}, &n},
  };
  for (const Row& row : rows) {
    engine::ObjectList list{"ending"};
    for (SpringBehaviour* s : row.list)
      list.Add(&s->gameObject());
    EnemyRunnerSetDestination& d = Seeker({0, 0, 0}, {.endingSprings = &list});
    EXPECT_EQ(TargetOf(d), &row.expected->gameObject()) << "row with " << row.list.size() << " springs";
    // The list ends with this iteration while the seeker stays in the scene, so it must not go on
    // reading it.
    d.SetEnabled(false);
  }
}

TEST_F(SpringTargeting, DetoursToAFreeSpringAheadAtTheFirstCheckAndThenStopsChecking) {
  SpringBehaviour& ending = Spring({0, 0, 40}, true, &endingSprings);
  endingSprings.Add(&ending.gameObject());
  // 1.5 units ahead is beyond the one unit a spring must exceed to count, and close enough for the
  // proximity query.
  SpringBehaviour& near = Spring({0, 0, 1.5f});
  EnemyRunnerSetDestination& d =
      Seeker({0, 0, 0}, {.endingSprings = &endingSprings, .useNearbySpringProc = 1});
  // The nearby spring plays no part in the first choice; only a timed check can bring it in.
  EXPECT_EQ(TargetOf(d), &ending.gameObject());

  UntilChecked(d);
  // Not before a full interval of game time.
  EXPECT_GT(d.LastSpringCheckTime(), 1.0f);
  // The check runs in the first frame past the interval, so it can be late by at most one frame.
  EXPECT_LE(d.LastSpringCheckTime(), 1.0f + kStep + 1e-4f);
  EXPECT_EQ(d.CurrentSpringTarget(), &near);
  EXPECT_EQ(TargetOf(d), &near.gameObject());
  // The seeker listens on the spring it chose, which is how it learns that another runner has
  // taken it.
  EXPECT_EQ(near.onRunnerEnterObject.Count(), 1);

  const float chosenAt = d.LastSpringCheckTime();
  // 150 frames are 3 s, room for more than one further check if checking had not stopped.
  Frames(150);
  EXPECT_FLOAT_EQ(d.LastSpringCheckTime(), chosenAt);
  EXPECT_EQ(TargetOf(d), &near.gameObject());
}

TEST_F(SpringTargeting, SpringsNotMoreThanOneUnitAheadAreIgnored) {
  SpringBehaviour& ending = Spring({0, 0, 60}, true);
  endingSprings.Add(&ending.gameObject());
  // One lane per row, 10 units apart, so no seeker finds another's spring.
  const float aheadBy[] = {1.0f, 0.5f, 0.0f, -1.5f};
  std::vector<EnemyRunnerSetDestination*> seekers;
  for (int i = 0; i < 4; ++i) {
    const float x = 10.0f * static_cast<float>(i);
    Spring({x, 0, aheadBy[i]});
    seekers.push_back(&Seeker({x, 0, 0}, {.endingSprings = &endingSprings, .useNearbySpringProc = 1}));
  }
  // 60 frames are 1.2 s: past the first check just after 1 s, and short of a second one just after
  // 2 s.
  Frames(60);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(aheadBy[i]);
    EXPECT_GT(seekers[static_cast<size_t>(i)]->LastSpringCheckTime(), 1.0f);  // the check ran
    // The spring exactly 1.0 ahead is refused too, so the limit is strict.
    EXPECT_EQ(seekers[static_cast<size_t>(i)]->CurrentSpringTarget(), nullptr);
    EXPECT_EQ(TargetOf(*seekers[static_cast<size_t>(i)]), &ending.gameObject());
  }
}

TEST_F(SpringTargeting, AFailedDrawWaitsTheFullIntervalBeforeTheNextCheck) {
  SpringBehaviour& ending = Spring({0, 0, 40}, true);
  endingSprings.Add(&ending.gameObject());
  Spring({0, 0, 1.5f});
  // 0 passes only for a draw of exactly 0: every check here fails its draw.
  EnemyRunnerSetDestination& d =
      Seeker({0, 0, 0}, {.endingSprings = &endingSprings, .useNearbySpringProc = 0});
  std::vector<float> checks;
  for (int i = 0; i < 4; ++i) {
    UntilChecked(d);
    checks.push_back(d.LastSpringCheckTime());
  }
  EXPECT_GT(checks[0], 1.0f);
  // Each interval counts from the previous check, not from a fixed grid, so every gap may be up to
  // one frame over 1 s. A failed draw counts as a completed check and costs the full wait.
  for (size_t i = 1; i < checks.size(); ++i) {
    EXPECT_GT(checks[i] - checks[i - 1], 1.0f);
    EXPECT_LE(checks[i] - checks[i - 1], 1.0f + kStep + 1e-4f);
  }
  EXPECT_EQ(d.CurrentSpringTarget(), nullptr);
  EXPECT_EQ(TargetOf(d), &ending.gameObject());
}

TEST_F(SpringTargeting, AnOccupiedOrEndingSpringFoundIsDroppedAndTheCheckRepeatsNextFrameWithANewDraw) {
  for (const bool occupied : {true, false}) {
    SCOPED_TRACE(occupied ? "occupied" : "ending");
    engine::ObjectList list{"ending"};
    const float x = occupied ? 0.0f : 20.0f;
    SpringBehaviour& ending = Spring({x, 0, 40}, true);
    list.Add(&ending.gameObject());
    SpringBehaviour& found = Spring({x, 0, 1.5f}, /*ending=*/!occupied);
    if (occupied) Hold(found);
    EnemyRunnerSetDestination& d = Seeker({x, 0, 0}, {.endingSprings = &list, .useNearbySpringProc = 1});

    const uint64_t seed = 99;
    // Seeded after all setup, so that from here on the seeker's draws are the only ones taken from
    // the source.
    engine.GetRandom().Seed(seed);
    int checkingFrames = 0;
    for (int i = 0; i < 80; ++i) {
      engine.Step(kStep);
      // The clock is not reset between the two passes. The first pass checks only once 1 s is
      // over; in the second the clock is already past it, so all 80 frames count.
      if (static_cast<float>(Now()) > 1.0f) ++checkingFrames;  // the check's condition this frame
    }
    ASSERT_GT(checkingFrames, 10);
    // Never completed, so every frame past the interval checked again and drew once.
    EXPECT_EQ(d.LastSpringCheckTime(), 0);
    engine::Random reference(seed);
    for (int i = 0; i < checkingFrames; ++i)
      reference.Value();
    // Two sources with the same seed give the same next number only after equally many draws,
    // which proves one draw per checking frame.
    EXPECT_EQ(engine.GetRandom().NextUInt(), reference.NextUInt());
    EXPECT_EQ(d.CurrentSpringTarget(), nullptr);
    EXPECT_EQ(TargetOf(d), &ending.gameObject());
    EXPECT_EQ(found.onRunnerEnterObject.Count(), 0);
    // Left enabled, this seeker would keep drawing in the next pass and spoil its count, and would
    // read a list that no longer exists.
    d.SetEnabled(false);
  }
}

TEST_F(SpringTargeting, WhenAnotherRunnerTakesTheChosenSpringTheRivalWaitsWithTheSeededChance) {
  SpringBehaviour& ending = Spring({0, 0, 60}, true);
  endingSprings.Add(&ending.gameObject());
  int kept = 0, left = 0;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    const float x = 10.0f * static_cast<float>(seed);
    SpringBehaviour& chosen = Spring({x, 0, 1.5f});
    EnemyRunnerSetDestination& d =
        Seeker({x, 0, 0}, {.endingSprings = &endingSprings, .useNearbySpringProc = 1});
    RunnerSpringHandler& other = MakeRunner({x + 3, 0, -5});
    UntilChecked(d);
    ASSERT_EQ(d.CurrentSpringTarget(), &chosen);

    // The detour draw is already spent, so the first draw after this seed is the decision to wait
    // or leave.
    engine.GetRandom().Seed(seed);
    // 0.25 is the fixture's default waiting probability; the same seed predicts the outcome of
    // each lane.
    const bool expectKeep = engine::Random(seed).Chance(0.25f);
    PlaceIn(other, chosen.transform().Position());
    engine.Step(kStep);
    ASSERT_EQ(chosen.LockedRunner(), &other);
    if (expectKeep) {
      ++kept;
      EXPECT_EQ(d.CurrentSpringTarget(), &chosen);
      EXPECT_EQ(TargetOf(d), &chosen.gameObject());
      EXPECT_EQ(chosen.onRunnerEnterObject.Count(), 1);
    } else {
      ++left;
      EXPECT_EQ(d.CurrentSpringTarget(), nullptr);
      EXPECT_EQ(TargetOf(d), &ending.gameObject());
      // Leaving must also remove the listener, or the abandoned spring would still call this
      // seeker.
      EXPECT_EQ(chosen.onRunnerEnterObject.Count(), 0);
    }
    // Out of the way of the following lanes' draws.
    d.SetEnabled(false);
  }
  // Guards the test itself: the twelve seeds must reach both branches.
  EXPECT_GT(kept, 0);
  EXPECT_GT(left, 0);
}

TEST_F(SpringTargeting, WaitingProbabilityOneAlwaysKeepsAndZeroAlwaysLeaves) {
  SpringBehaviour& ending = Spring({0, 0, 60}, true);
  endingSprings.Add(&ending.gameObject());
  struct Row {
    float proc;
    bool keeps;
  };
  // -1 lies below every draw, whereas 0 would still pass a draw of exactly 0.
  const Row rows[] = {{1, true}, {-1, false}};
  for (int i = 0; i < 2; ++i) {
    const float x = 10.0f * static_cast<float>(i);
    SpringBehaviour& chosen = Spring({x, 0, 1.5f});
    EnemyRunnerSetDestination& d = Seeker({x, 0, 0}, {.endingSprings = &endingSprings,
                                                      .useNearbySpringProc = 1,
                                                      .waitForSpringIfOccupiedProc = rows[i].proc});
    RunnerSpringHandler& other = MakeRunner({x + 3, 0, -5});
    UntilChecked(d);
    PlaceIn(other, chosen.transform().Position());
    engine.Step(kStep);
    EXPECT_EQ(d.CurrentSpringTarget() == &chosen, rows[i].keeps);
    EXPECT_EQ(TargetOf(d), rows[i].keeps ? &chosen.gameObject() : &ending.gameObject());
    d.SetEnabled(false);
  }
}

TEST_F(SpringTargeting, ARivalLockingOntoItsChosenSpringHeadsForTheNearestEndingSpringAtOnce) {
  Floor();
  SpringBehaviour& ending = Spring({0, 0, 25}, true);
  endingSprings.Add(&ending.gameObject());
  SpringBehaviour& chosen = Spring({0, 0, 1.5f});
  const Targeting targeting{.endingSprings = &endingSprings, .useNearbySpringProc = 1};
  EnemySpringHandler& rival = MakeRival({0, 0, 0}, &targeting);
  auto& d = *rival.gameObject().GetComponent<EnemyRunnerSetDestination>();
  EXPECT_EQ(TargetOf(d), &ending.gameObject());
  UntilChecked(d);
  ASSERT_EQ(d.CurrentSpringTarget(), &chosen);
  EXPECT_EQ(TargetOf(d), &chosen.gameObject());

  // The agent walks the rival onto the spring, which locks it.
  Agent(rival).SetCanMove(true);
  // The rival starts with a maximum speed of 0 and so stood still during the check. At 3 units a
  // second it needs about half a second for the 1.5 units.
  Agent(rival).SetMaxSpeed(3);
  StepUntil([&] { return chosen.LockedRunner() != nullptr; }, 100);
  ASSERT_EQ(chosen.LockedRunner(), &rival);
  EXPECT_EQ(d.CurrentSpringTarget(), nullptr);
  // No frame is stepped after the lock, so the new target must be set in the locking step itself.
  EXPECT_EQ(TargetOf(d), &ending.gameObject());
  EXPECT_EQ(chosen.onRunnerEnterObject.Count(), 0);
  // The new target must not pull the rival off the spring before its jump.
  EXPECT_FALSE(Agent(rival).CanMove());
}

// Two rivals once stood nose to nose for good: one pushed past the spring it waited for and
// walking back to it, the other running on to the ending springs through it.
TEST_F(SpringTargeting, ARivalPastTheSpringItWaitsForGivesItUp) {
  SpringBehaviour& ending = Spring({0, 0, 60}, true);
  endingSprings.Add(&ending.gameObject());
  struct Row {
    float z;  // where the rival ends up; the chosen spring stands at z 1.5
    bool keeps;
  };
  // The limit lies about one unit past the spring: z 2.4 is 0.9 beyond 1.5 and still waits, z 2.6
  // is 1.1 beyond and gives up. At 0.8 the spring is still ahead.
  const Row rows[] = {{0.8f, true}, {2.4f, true}, {2.6f, false}, {5, false}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].z);
    const float x = 10.0f * static_cast<float>(i);
    SpringBehaviour& chosen = Spring({x, 0, 1.5f});
    EnemyRunnerSetDestination& d =
        Seeker({x, 0, 0},
               {.endingSprings = &endingSprings, .useNearbySpringProc = 1, .waitForSpringIfOccupiedProc = 1});
    RunnerSpringHandler& other = MakeRunner({x + 3, 0, -5});
    UntilChecked(d);
    ASSERT_EQ(d.CurrentSpringTarget(), &chosen);
    PlaceIn(other, chosen.transform().Position());
    engine.Step(kStep);
    ASSERT_EQ(d.CurrentSpringTarget(), &chosen);  // it waits

    // The half unit sideways shows that being beside the spring's line is no reason to give up;
    // only the way past it along z is.
    d.transform().SetPosition({x + 0.5f, 0, rows[i].z});
    engine.Step(kStep);
    EXPECT_EQ(d.CurrentSpringTarget() == &chosen, rows[i].keeps);
    EXPECT_EQ(TargetOf(d), rows[i].keeps ? &chosen.gameObject() : &ending.gameObject());
    EXPECT_EQ(chosen.onRunnerEnterObject.Count(), rows[i].keeps ? 1 : 0);
    d.SetEnabled(false);
  }
}

}  // namespace

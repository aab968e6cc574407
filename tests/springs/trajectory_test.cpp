// The launch velocity, the drawn arc and its pooled, fading dots.

#include "springs/trajectory.h"

#include <gtest/gtest.h>

#include <cmath>

#include "spring_fixture.h"

namespace {

// Checks the launch velocity a trajectory works out from its speed and angle, the points it gives
// its line renderer, and the dots it places on those points. The velocity cases need no frame,
// since the result is read straight after the two values are set. The drawn arc does need frames:
// one for the trajectory to find its line renderer, then another after it is shown or changed,
// before line and dots can be inspected.
struct VelocityCase {
  const char* name;
  // GoogleTest finds this overload by the argument's type and prints the case name when a case
  // fails, not the raw bytes of the struct.
  friend void PrintTo(const VelocityCase& c, std::ostream* os) { *os << c.name; }
  float speed, angle;
  engine::Vector3 expected;
};

class LaunchVelocity : public SpringTest, public ::testing::WithParamInterface<VelocityCase> {};

TEST_P(LaunchVelocity, StraightAheadAtTheElevationWithLengthSpeed) {
  const VelocityCase& c = GetParam();
  RunnerSpringHandler& h = MakeRunner({0, 0, 0});
  Trajectory& t = Arc(h);
  t.speed = c.speed;
  t.angle = c.angle;
  const engine::Vector3 v = t.GetLaunchVelocity();
  // The expected components are rounded, so they get a loose tolerance: 5 * sin 65 is 4.5315
  // against the listed 4.53. The length below is exact and is held to 1e-4.
  EXPECT_NEAR(v.x, c.expected.x, 5e-3f);
  EXPECT_NEAR(v.y, c.expected.y, 5e-3f);
  EXPECT_NEAR(v.z, c.expected.z, 5e-3f);
  EXPECT_NEAR(engine::Magnitude(v), c.speed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaunchVelocity,
                         ::testing::Values(VelocityCase{"Defaults", 10, 30, {0, 5, 8.66f}},
                                           VelocityCase{"EndingValues", 5, 65, {0, 4.53f, 2.11f}},
                                           VelocityCase{"FortyFive", 2, 45, {0, 1.4142f, 1.4142f}}),
                         [](const ::testing::TestParamInfo<VelocityCase>& p) {
                           return std::string(p.param.name);
                         });

class TrajectoryArc : public SpringTest {
 protected:
  // A runner that may show its arc, with the arc shown and drawn once.
  RunnerSpringHandler& Shown() {
    RunnerSpringHandler& h = MakeRunner({0, 0, 0}, /*player=*/true);
    // The line renderer handle is empty until the first frame has run, so this frame comes before
    // the arc is shown; the next one draws it.
    Frames(1);
    Arc(h).ShowTrajectory();
    Frames(1);
    return h;
  }
  static float Alpha(const engine::Handle<engine::GameObject>& dot) {
    return dot->GetComponent<engine::MeshRenderer>()->material.color.a;
  }
};

TEST_F(TrajectoryArc, ApexAndEndPointsOfTheDefaultArc) {
  RunnerSpringHandler& h = Shown();
  const engine::LineRenderer& line = Line(h);
  ASSERT_EQ(line.PositionCount(), 11);
  // Range on level ground is speed² * sin(2 * angle) / g, here 100 * sin 60 / 9.81 = 8.83. The 11
  // points make 10 equal steps, so point 5 is the apex at half the range, with height 5² / (2 *
  // 9.81) = 1.27.
  const float range = 100 * std::sin(60 * engine::kDeg2Rad) / 9.81f;
  EXPECT_NEAR(range, 8.83f, 0.01f);
  EXPECT_NEAR(line.GetPosition(5).z, 4.41f, 0.01f);
  EXPECT_NEAR(line.GetPosition(5).y, 1.27f, 0.01f);
  EXPECT_NEAR(line.GetPosition(10).x, 0, 1e-5f);
  EXPECT_NEAR(line.GetPosition(10).y, 0, 1e-4f);
  EXPECT_NEAR(line.GetPosition(10).z, range, 1e-3f);
  EXPECT_FALSE(line.useWorldSpace);
}

TEST_F(TrajectoryArc, DotsFadeByDeltaDownToTheFloorAndSitOnThePoints) {
  RunnerSpringHandler& h = Shown();
  Trajectory& t = Arc(h);
  // Dot k has alpha 1 - 0.1 * k, but not below 0.3: dot 7 just reaches the floor, and dot 8 would
  // be 0.2 without it.
  const float expected[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.3f, 0.3f, 0.3f};
  ASSERT_EQ(t.dotObjects.size(), 11u);
  for (size_t k = 0; k < 11; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(Alpha(t.dotObjects[k]), expected[k], 1e-5f);
    EXPECT_TRUE(t.dotObjects[k]->activeSelf());
    EXPECT_EQ(t.dotObjects[k]->transform().Parent(), &h.transform());
    const engine::Vector3 p = t.dotObjects[k]->transform().LocalPosition();
    EXPECT_EQ(p, Line(h).GetPosition(static_cast<int>(k)));
    EXPECT_FLOAT_EQ(t.dotObjects[k]->transform().LocalScale().x, 0.2f);
  }
  // The tint keeps the template's colour.
  EXPECT_FLOAT_EQ(t.dotObjects[3]->GetComponent<engine::MeshRenderer>()->material.color.g, 0.5f);
}

TEST_F(TrajectoryArc, DotsArePooledAcrossFrames) {
  RunnerSpringHandler& h = Shown();
  Trajectory& t = Arc(h);
  // A copy of the handles, so the comparison at the end shows that the same objects are still in
  // use, not just as many of them.
  const auto first = t.dotObjects;
  const int objects = engine.GetScene().ObjectCount();
  h.transform().SetRotation(engine::AngleAxis(20, engine::Vector3Up));
  Frames(5);
  EXPECT_EQ(engine.GetScene().ObjectCount(), objects);
  EXPECT_EQ(t.dotObjects, first);
}

TEST_F(TrajectoryArc, HiddenArcDeactivatesEveryDotAndShowingAgainReusesThem) {
  RunnerSpringHandler& h = Shown();
  Trajectory& t = Arc(h);
  t.HideTrajectory();
  Frames(1);
  for (const auto& dot : t.dotObjects)
    EXPECT_FALSE(dot->activeSelf());
  // Counted while the dots are inactive; had showing the arc made new ones, the count would rise.
  const int objects = engine.GetScene().ObjectCount();
  t.ShowTrajectory();
  Frames(1);
  EXPECT_EQ(engine.GetScene().ObjectCount(), objects);
  EXPECT_TRUE(t.dotObjects.back()->activeSelf());
}

TEST_F(TrajectoryArc, LoweringTheResolutionLeavesTheSurplusDotsAsTheyWere) {
  RunnerSpringHandler& h = Shown();
  Trajectory& t = Arc(h);
  const engine::Vector3 lastBefore = t.dotObjects[10]->transform().LocalPosition();
  t.resolution = 4;
  // The new angle moves the arc's end from 8.83 to 10.19, so a surplus dot that was still being
  // updated could not keep its old position. Resolution 4 gives 5 points, which leaves dots 5 to
  // 10 as surplus.
  t.angle = 45;
  Frames(1);
  EXPECT_EQ(Line(h).PositionCount(), 5);
  ASSERT_EQ(t.dotObjects.size(), 11u);
  EXPECT_TRUE(t.dotObjects[10]->activeSelf());
  EXPECT_EQ(t.dotObjects[10]->transform().LocalPosition(), lastBefore);
  EXPECT_EQ(t.dotObjects[4]->transform().LocalPosition(), Line(h).GetPosition(4));
}

TEST_F(TrajectoryArc, RunnerThatMayNotShowItsArcNeverDrawsOrMakesDots) {
  RunnerSpringHandler& h = MakeRunner({0, 0, 0}, /*player=*/false);
  Frames(1);
  const int objects = engine.GetScene().ObjectCount();
  Arc(h).ShowTrajectory();
  Frames(3);
  EXPECT_FALSE(Line(h).enabled());
  EXPECT_EQ(Line(h).PositionCount(), 0);
  EXPECT_TRUE(Arc(h).dotObjects.empty());
  EXPECT_EQ(engine.GetScene().ObjectCount(), objects);
  // The launch velocity does not depend on the arc being drawn: 10 * sin 30 = 5 upwards.
  EXPECT_NEAR(Arc(h).GetLaunchVelocity().y, 5, 1e-3f);
}

TEST_F(TrajectoryArc, StartTakesTheLineRendererOfItsOwnObject) {
  RunnerSpringHandler& h = MakeRunner({0, 0, 0});
  EXPECT_FALSE(Arc(h).lineRenderer);
  Frames(1);
  EXPECT_EQ(Arc(h).lineRenderer.Get(), &Line(h));
}

}  // namespace

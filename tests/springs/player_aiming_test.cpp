// The player's aiming on a spring: frame-by-frame horizontal drags turn the runner within the
// spring's MaxJumpAngle, and lifting the finger launches.

#include <gtest/gtest.h>

#include "platform/input/game_controller.h"
#include "platform/input/pointer.h"
#include "spring_fixture.h"
#include "springs/player_spring_handler.h"

namespace {

// Feeds simulated touches and keys to a player's runner on a spring and checks the yaw it turns
// to, or the direction of its velocity once the body stops being kinematic. Most tests lock the
// runner first, then press, step a frame, move and step again, because a drag is measured from the
// finger's place in the previous frame. Lifting the finger ends the aim and starts the launch. The
// pointer belongs to the engine, so its state carries over from one step to the next within a
// test.
constexpr engine::Vector3 kSpringAt{0, 1.2f, 5};

class PlayerAiming : public SpringTest {
 protected:
  // The engine is a member of the base fixture and so exists before this reference is bound to its
  // pointer.
  PlayerAiming() : pointer(engine::Pointer::Of(engine)) {}

  // The player's runner locked on a spring, past its lock-on move, with the trigger stay seen.
  PlayerSpringHandler& Locked(SpringBehaviour& s) {
    PlayerSpringHandler& h = MakeRunner<PlayerSpringHandler>({0, 0, 0}, /*player=*/true);
    Frames(3);
    PlaceIn(h, kSpringAt);
    // One step is enough for the trigger to report the runner and the spring to lock it.
    engine.Step(kStep);
    EXPECT_EQ(s.LockedRunner(), &h);
    Frames(6);
    EXPECT_TRUE(h.IsOnSpring());
    return h;
  }

  engine::Pointer& pointer;
};

struct DragCase {
  const char* name;
  // Google Test finds this through the argument's type and prints the case name; without it a
  // failure would show the struct's raw bytes.
  friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
  float pixels;
  float yaw;
};

// The fixture already derives from the test base class, so only the parameter interface is added
// here.
class DragTurn : public PlayerAiming, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTurn, OneFramesMoveTurnsByItsShareOfTheScreenWidth) {
  const DragCase& c = GetParam();
  SpringBehaviour& s = MakeSpring(kSpringAt);
  PlayerSpringHandler& h = Locked(s);
  pointer.PressAt(300, 500);
  // This frame gives the drag its starting point; the move after it is then measured as one
  // frame's step.
  engine.Step(kStep);
  pointer.MoveTo(300 + c.pixels, 500);
  engine.Step(kStep);
  EXPECT_NEAR(Yaw(h.transform()), c.yaw, 1e-3f);
}

// A full width of 1080 pixels stands for 500 degrees, so 2 pixels give about 0.93 degrees. A
// full-width drag asks for 500 and is held at 45.
INSTANTIATE_TEST_SUITE_P(Cases, DragTurn,
                         ::testing::Values(DragCase{"TwoPixelsTurn", 2, 2.0f / 1080 * 500},
                                           DragCase{"OnePixelIsDropped", 1, 0},
                                           DragCase{"TwoPixelsLeftTurnLeft", -2, -2.0f / 1080 * 500},
                                           DragCase{"FullWidthClampsAtMaxJumpAngle", 1080, 45},
                                           DragCase{"FullWidthLeftClamps", -1080, -45}),
                         [](const ::testing::TestParamInfo<DragCase>& p) {
                           // This string becomes part of the test's name, so the case names must
                           // hold no spaces or punctuation.
                           return std::string(p.param.name);
                         });

// A finger already down as the runner arrives and lifted in the frame the spring takes it: the
// trigger's stay is seen in the lock's own step, so the release launches instead of being lost.
TEST_F(PlayerAiming, ReleaseInTheFrameOfTheLockLaunches) {
  SpringBehaviour& s = MakeSpring(kSpringAt);
  PlayerSpringHandler& h = MakeRunner<PlayerSpringHandler>({0, 0, 0}, /*player=*/true);
  int released = 0;
  h.onSpringReleased.Add([&] { ++released; });
  pointer.PressAt(300, 500);
  Frames(3);
  PlaceIn(h, kSpringAt);
  // Lifted before the step, so the lock and the release reach the runner in the same frame.
  pointer.Release();
  engine.Step(kStep);
  ASSERT_EQ(s.LockedRunner(), &h);
  EXPECT_EQ(released, 1);
}

TEST_F(PlayerAiming, DroppedMovesStillMoveTheReferencePoint) {
  SpringBehaviour& s = MakeSpring(kSpringAt);
  PlayerSpringHandler& h = Locked(s);
  pointer.PressAt(300, 500);
  engine.Step(kStep);
  for (int i = 1; i <= 5; ++i) {
    // If the reference stayed at 300, the second move would already count as 2 pixels and turn the
    // runner by about 0.93 degrees.
    pointer.MoveTo(300.0f + i, 500);
    engine.Step(kStep);
  }
  // Five pixels in all, one a frame: each frame's step is dropped.
  EXPECT_NEAR(Yaw(h.transform()), 0, 1e-4f);
}

TEST_F(PlayerAiming, VerticalMovementIsIgnored) {
  SpringBehaviour& s = MakeSpring(kSpringAt);
  PlayerSpringHandler& h = Locked(s);
  pointer.PressAt(300, 500);
  engine.Step(kStep);
  pointer.MoveTo(300, 1500);
  engine.Step(kStep);
  EXPECT_NEAR(Yaw(h.transform()), 0, 1e-4f);
  // Checks tilt as well as yaw: a vertical drag must not pitch the runner up or down.
  EXPECT_NEAR(h.transform().Forward().y, 0, 1e-5f);
}

TEST_F(PlayerAiming, FingerAlreadyHeldAtTheLockDoesNotJumpTheRunner) {
  SpringBehaviour& s = MakeSpring(kSpringAt);
  PlayerSpringHandler& h = MakeRunner<PlayerSpringHandler>({0, 0, 0}, true);
  // The finger is down well before the lock. Measured from 0 instead of from its own place, 700
  // pixels would ask for about 324 degrees and throw the runner to its limit.
  pointer.PressAt(700, 500);
  Frames(3);
  PlaceIn(h, kSpringAt);
  engine.Step(kStep);
  ASSERT_EQ(s.LockedRunner(), &h);
  Frames(5);
  EXPECT_NEAR(Yaw(h.transform()), 0, 1e-4f);
  // Two pixels from where the finger rested, so the turn must equal that of a fresh drag of 2
  // pixels.
  pointer.MoveTo(702, 500);
  engine.Step(kStep);
  EXPECT_NEAR(Yaw(h.transform()), 2.0f / 1080 * 500, 1e-3f);
}

TEST_F(PlayerAiming, ReleaseLaunchesAlongTheAimedYaw) {
  Floor();
  SpringBehaviour& s = MakeSpring(kSpringAt);
  PlayerSpringHandler& h = Locked(s);
  int released = 0;
  s.onSpringRelease.Add([&] { ++released; });
  pointer.PressAt(300, 500);
  engine.Step(kStep);
  // 43.2 pixels of 1080, times 500, make the 20 degrees.
  pointer.MoveTo(343.2f, 500);  // 20 degrees
  engine.Step(kStep);
  const float yaw = Yaw(h.transform());
  EXPECT_NEAR(yaw, 20, 1e-2f);
  pointer.Release();
  engine.Step(kStep);
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(Line(h).enabled());
  // The release is reported before the body is let go, so the velocity can be read only after this
  // wait.
  StepUntil([&] { return !Body(h).IsKinematic(); });
  const engine::Vector3 v = Body(h).Velocity();
  // With x and z in this order, 0 degrees points along +z, the same zero as the runner's yaw.
  EXPECT_NEAR(std::atan2(v.x, v.z) * engine::kRad2Deg, yaw, 1e-2f);
}

TEST_F(PlayerAiming, TapWithoutDragLaunchesAlongTheYawClampedAtTheLock) {
  SpringBehaviour& s = MakeSpring(kSpringAt);
  s.MaxJumpAngle = 10;
  PlayerSpringHandler& h = MakeRunner<PlayerSpringHandler>({0, 0, 0}, true);
  Frames(3);
  PlaceIn(h, kSpringAt);
  // Turned before the locking step, so the lock finds -30 degrees and has to bring it to the limit
  // of -10.
  h.transform().SetRotation(engine::AngleAxis(-30, engine::Vector3Up));
  engine.Step(kStep);
  Frames(6);
  pointer.PressAt(300, 500);
  engine.Step(kStep);
  pointer.Release();
  engine.Step(kStep);
  StepUntil([&] { return !Body(h).IsKinematic(); });
  const engine::Vector3 v = Body(h).Velocity();
  EXPECT_NEAR(std::atan2(v.x, v.z) * engine::kRad2Deg, -10, 1e-2f);
}

TEST_F(PlayerAiming, ShowsItsArcOnceTheLockOnMoveIsOver) {
  SpringBehaviour& s = MakeSpring(kSpringAt);
  PlayerSpringHandler& h = Locked(s);
  EXPECT_TRUE(Line(h).enabled());
  EXPECT_EQ(Arc(h).dotObjects.size(), 11u);
}

TEST_F(PlayerAiming, PointerIgnoredWhileNotOnASpring) {
  PlayerSpringHandler& h = MakeRunner<PlayerSpringHandler>({0, 0, 0}, true);
  Frames(2);
  pointer.PressAt(300, 500);
  engine.Step(kStep);
  // On a spring, these 600 pixels would ask for about 278 degrees and turn the runner to its
  // limit.
  pointer.MoveTo(900, 500);
  engine.Step(kStep);
  pointer.Release();
  engine.Step(kStep);
  EXPECT_NEAR(Yaw(h.transform()), 0, 1e-4f);
  EXPECT_TRUE(Behaviour(h).enabled());
}

}  // namespace

TEST_F(PlayerAiming, ATapBetweenTwoFramesLaunches) {
  SpringBehaviour& s = MakeSpring(kSpringAt);
  PlayerSpringHandler& h = Locked(s);
  pointer.PressAt(300, 500);
  // Press and release both fall before the next step, so no frame ever sees the finger held; the
  // tap must still count.
  pointer.Release();
  engine.Step(kStep);
  engine.Step(kStep);
  StepUntil([&] { return !Body(h).IsKinematic(); });
  EXPECT_GT(Body(h).Velocity().z, 1);
}

// Without a touch screen: the keyboard (or a gamepad) turns the runner at keyTurnSpeed within the
// spring's limits, also while the game is frozen, and its launch button launches.
TEST_F(PlayerAiming, TheKeyboardAimsAndLaunchesEvenWhileTheGameIsFrozen) {
  engine::KeyboardStick& keys = engine::GameController::Of(engine).AddDevice<engine::KeyboardStick>();
  SpringBehaviour& s = MakeSpring(kSpringAt);
  PlayerSpringHandler& h = Locked(s);
  // With game time stopped, the turn can only advance on time that ignores the time scale.
  engine.SetTimeScale(0);
  keys.SetKey(engine::Key::Right, true);
  for (int i = 0; i < 10; ++i)
    engine.Step(kStep);  // the key is seen from the first frame: 10 frames of 0.02 s
  keys.SetKey(engine::Key::Right, false);
  engine.Step(kStep);
  // Ten frames of 0.02 s are 0.2 s of turning at keyTurnSpeed; the tolerance leaves room for a
  // small difference in timing.
  EXPECT_NEAR(Yaw(h.transform()), 10 * kStep * h.keyTurnSpeed, 0.5f);
  keys.SetKey(engine::Key::Left, true);
  // Two seconds of holding Left, long enough to cross from the right side to the opposite limit
  // and press against it.
  for (int i = 0; i < 100; ++i)
    engine.Step(kStep);
  keys.SetKey(engine::Key::Left, false);
  EXPECT_NEAR(Yaw(h.transform()), -s.MaxJumpAngle, 1e-3f);
  engine.SetTimeScale(1);

  keys.SetKey(engine::Key::Return, true);
  engine.Step(kStep);
  StepUntil([&] { return !Body(h).IsKinematic(); });
  const engine::Vector3 v = Body(h).Velocity();
  // The launch follows the yaw left by the keys, so the limit reached while frozen still holds
  // once time runs.
  EXPECT_NEAR(std::atan2(v.x, v.z) * engine::kRad2Deg, -s.MaxJumpAngle, 1e-2f);
}

#include "camera/camera_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "camera/camera_auto_fov.h"
#include "camera_rig_fixture.h"
#include "platform/core/screen.h"
#include "platform/tween/tween.h"

namespace camera_test {
namespace {

using engine::Vector3;

// The screen's pixel size, as a window of that size gives it.
void SetScreen(engine::Engine& engine, int width, int height) {
  engine::Screen::Of(engine).SetSize(width, height);
}

// The framings used below, far enough apart that every blend is visible: Spring pitches up and pulls
// back, Start pitches down and comes in. Whole numbers of 0.02 s steps throughout.
void Framings(CameraManager& m) {
  m.SpringAngle = 15;
  m.SpringZoom = -11;
  m.SpringDuration = 0.4f;  // 20 steps
  m.StartAngle = 60;
  m.StartZoom = -9;
  m.StartDuration = 0.2f;  // 10 steps
  m.EndDuration = 0.4f;
  m.Duration = 0.2f;
}

// ---------------------------------------------------------------------------------------------
// The camera reference

TEST_F(CameraRigTest, OnValidateFillsTheCameraFromTheRigOrBelowAndKeepsOneTheSceneSet) {
  CameraManager& plain = Manager();
  ASSERT_TRUE(plain.cam);
  EXPECT_EQ(&plain.cam->gameObject(), &plain.transform().GetChild(0).gameObject());

  engine::Template deep("deep rig", [](engine::GameObject& pivot) {
    pivot.AddComponent<CameraManager>();
    pivot.CreateChild("arm").CreateChild("camera").AddComponent<engine::Camera>();
  });
  CameraManager& nested = *scene().Instantiate(deep).GetComponent<CameraManager>();
  ASSERT_TRUE(nested.cam);
  EXPECT_EQ(nested.cam->gameObject().transform().Parent()->gameObject().transform().Parent(),
            &nested.transform());

  engine::Camera& elsewhere = MainCamera({0, 0, 0});
  CameraManager& preset = Manager({0, 5, 0}, [&](CameraManager& m) { m.cam = &elsewhere; });
  EXPECT_EQ(preset.cam.Get(), &elsewhere);
}

// A camera object switched off in the scene is still the rig's camera.
TEST_F(CameraRigTest, OnValidateFindsTheCameraOnAnInactiveObjectToo) {
  engine::Template rig("rig with its camera off", [](engine::GameObject& pivot) {
    pivot.AddComponent<CameraManager>();
    engine::GameObject& camera = pivot.CreateChild("camera");
    camera.SetActive(false);
    camera.AddComponent<engine::Camera>();
  });
  CameraManager& m = *scene().Instantiate(rig).GetComponent<CameraManager>();
  ASSERT_TRUE(m.cam);
  EXPECT_EQ(&m.cam->gameObject(), &m.transform().GetChild(0).gameObject());
}

// ---------------------------------------------------------------------------------------------
// SetMode

TEST_F(CameraRigTest, ChangingToTheCurrentModeSetsNothingAndStartsNoBlend) {
  CameraManager& m = Manager({0, 5, 0}, Framings);
  m.cam->fieldOfView = 33;
  m.SetRunMode();  // Run is the default mode
  EXPECT_FLOAT_EQ(m.cam->fieldOfView, 33);
  EXPECT_EQ(engine::Tweens::Of(engine).Count(), 0);

  m.transform().SetLocalRotation(Pitch(30));  // as a scene might leave it
  Steps(20);
  EXPECT_NEAR(PitchOf(m.transform()), 30, 1e-3f);
  EXPECT_NEAR(ZoomOf(m), -7, 1e-4f);
}

// Two rigs start the same blend; one is told the same mode again midway. If the repeat touched the
// running blend in any way (restarted it, completed it, reset the field of view) the two would part.
TEST_F(CameraRigTest, ChangingToTheCurrentModeDuringABlendLeavesTheBlendRunning) {
  CameraManager& told = Manager({0, 5, 0}, Framings);
  CameraManager& twin = Manager({0, 5, 0}, Framings);
  told.SetSpringMode();
  twin.SetSpringMode();
  Steps(8);
  told.cam->fieldOfView = 33;
  told.SetSpringMode();
  EXPECT_FLOAT_EQ(told.cam->fieldOfView, 33);
  for (int step = 0; step < 14; ++step) {
    SCOPED_TRACE(::testing::Message() << "step " << step);
    Steps(1);
    EXPECT_FLOAT_EQ(PitchOf(told.transform()), PitchOf(twin.transform()));
    EXPECT_FLOAT_EQ(ZoomOf(told), ZoomOf(twin));
  }
  EXPECT_NEAR(PitchOf(told.transform()), 15, 1e-3f);
}

struct ToggleCase {
  const char* name;
  friend void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }
  CameraMode from;
  CameraMode to;
  float fov;  // the target mode's, as Manager() sets them
};

class ToggleCases : public CameraRigTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleCases, GoesToEndingFromAnyOtherModeAndBackToRunFromEnding) {
  const ToggleCase& c = GetParam();
  CameraManager& m = Manager({0, 5, 0}, [&](CameraManager& manager) { manager._mode = c.from; });
  m.ToggleMode();
  EXPECT_EQ(m._mode, c.to);
  EXPECT_FLOAT_EQ(m.cam->fieldOfView, c.fov);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToggleCases,
    ::testing::Values(ToggleCase{"FromRun", CameraMode::Run, CameraMode::Ending, 65},
                      ToggleCase{"FromSpring", CameraMode::Spring, CameraMode::Ending, 65},
                      ToggleCase{"FromStart", CameraMode::Start, CameraMode::Ending, 65},
                      ToggleCase{"FromEnding", CameraMode::Ending, CameraMode::Run, 50}),
    [](const ::testing::TestParamInfo<ToggleCase>& p) { return std::string(p.param.name); });

TEST_F(CameraRigTest, TheNamedOperationsPickTheirFramings) {
  CameraManager& m = Manager();
  m.SetStartMode();
  EXPECT_EQ(m._mode, CameraMode::Start);
  EXPECT_FLOAT_EQ(m.cam->fieldOfView, 40);
  m.SetSpringMode();
  EXPECT_EQ(m._mode, CameraMode::Spring);
  EXPECT_FLOAT_EQ(m.cam->fieldOfView, 55);
  m.SetEndingMode();
  EXPECT_EQ(m._mode, CameraMode::Ending);
  EXPECT_FLOAT_EQ(m.cam->fieldOfView, 65);
  m.SetRunMode();
  EXPECT_EQ(m._mode, CameraMode::Run);
  EXPECT_FLOAT_EQ(m.cam->fieldOfView, 50);
}

// With autoFov a framing's field of view is the 9:16 screen's, fitted to the screen's shape at each
// change: the reference screen's horizontal view on a squat and on a tall phone alike.
TEST_F(CameraRigTest, WithAutoFovEveryFramingKeepsTheReferenceHorizontalView) {
  struct Screen {
    int width;
    int height;
    float start;  // degrees, by hand: 2 atan(tan(framing / 2) x (9 / 16) / aspect)
    float run;
  };
  for (const Screen screen :
       {Screen{1536, 2048, 46.8264f, 38.5526f}, Screen{1080, 2340, 70.2639f, 59.2202f}}) {
    SCOPED_TRACE(::testing::Message() << screen.width << "x" << screen.height);
    SetScreen(engine, screen.width, screen.height);
    CameraManager& m = Manager({0, 5, 0}, [](CameraManager& manager) {
      manager.StartFov = 60;
      manager.RunFov = 50;
      manager.autoFov = &manager.transform().GetChild(0).gameObject().AddComponent<CameraAutoFOV>();
    });
    m.SetStartMode();
    EXPECT_NEAR(m.cam->fieldOfView, screen.start, 0.01f);
    m.SetRunMode();
    EXPECT_NEAR(m.cam->fieldOfView, screen.run, 0.01f);
  }
}

// The field of view is set at the call; pitch and zoom take the mode's whole duration, eased.
TEST_F(CameraRigTest, TheFieldOfViewJumpsWhilePitchAndZoomBlend) {
  CameraManager& m = Manager({0, 5, 0}, Framings);
  m.SetSpringMode();
  EXPECT_FLOAT_EQ(m.cam->fieldOfView, 55);
  EXPECT_NEAR(PitchOf(m.transform()), 45, 1e-3f);
  EXPECT_NEAR(ZoomOf(m), -7, 1e-4f);

  Steps(10);  // half of 0.4 s
  EXPECT_NEAR(PitchOf(m.transform()), Blend(45, 15, 0.5f), 1e-3f);
  EXPECT_NEAR(ZoomOf(m), Blend(-7, -11, 0.5f), 1e-4f);
  EXPECT_FLOAT_EQ(m.cam->fieldOfView, 55);

  Steps(10);
  EXPECT_NEAR(PitchOf(m.transform()), 15, 1e-3f);
  EXPECT_NEAR(ZoomOf(m), -11, 1e-4f);
  // Only the pitch turns, and only the camera's local z moves.
  ExpectAxes(m.transform(), {0, -std::sin(15 * engine::kDeg2Rad), std::cos(15 * engine::kDeg2Rad)},
             {0, std::cos(15 * engine::kDeg2Rad), std::sin(15 * engine::kDeg2Rad)});
  ExpectNear(m.cam->transform().LocalPosition(), {0, 0, -11});
  EXPECT_EQ(engine::Tweens::Of(engine).Count(), 0);
}

// Spring (0.4 s) is cut a quarter of the way by Start (0.2 s): Start blends from where Spring stood,
// over its own duration, and nothing of the Spring blend survives it: neither its pitch and zoom nor
// its hold on the rig's z (here moved between the two changes, as the follow would).
TEST_F(CameraRigTest, AChangeDuringABlendKillsItWhereItIsAndBlendsFromThere) {
  CameraManager& m = Manager({0, 5, 5}, Framings);
  m.SetSpringMode();
  Steps(5);
  const float pitch = Blend(45, 15, 0.25f);
  const float zoom = Blend(-7, -11, 0.25f);
  ASSERT_NEAR(PitchOf(m.transform()), pitch, 1e-3f);

  m.transform().SetPosition({0, 5, 9});
  m.SetStartMode();
  EXPECT_NEAR(PitchOf(m.transform()), pitch, 1e-3f) << "the Spring blend was completed, not killed";
  EXPECT_NEAR(ZoomOf(m), zoom, 1e-4f);

  Steps(5);
  EXPECT_NEAR(PitchOf(m.transform()), Blend(pitch, 60, 0.5f), 1e-3f);
  EXPECT_NEAR(ZoomOf(m), Blend(zoom, -9, 0.5f), 1e-4f);
  Steps(5);
  EXPECT_NEAR(PitchOf(m.transform()), 60, 1e-3f);
  EXPECT_NEAR(ZoomOf(m), -9, 1e-4f);
  EXPECT_NEAR(m.transform().Position().z, 9, 1e-4f);
  Steps(15);  // past where the Spring blend would have ended
  EXPECT_NEAR(PitchOf(m.transform()), 60, 1e-3f);
  EXPECT_NEAR(ZoomOf(m), -9, 1e-4f);
  EXPECT_NEAR(m.transform().Position().z, 9, 1e-4f);
}

TEST_F(CameraRigTest, AChangeKillsOtherTweensOnTheRigAndCameraWithoutCompletingThem) {
  CameraManager& m = Manager({0, 5, 0}, Framings);
  bool rigDone = false;
  bool cameraDone = false;
  engine::Tweens& tweens = engine::Tweens::Of(engine);
  tweens.Scale(m.transform(), 3, 1).OnComplete([&] { rigDone = true; });
  tweens.MoveLocalY(m.cam->transform(), 10, 1).OnComplete([&] { cameraDone = true; });
  Steps(5);
  const float scale = m.transform().LocalScale().x;
  const float y = m.cam->transform().LocalPosition().y;
  ASSERT_GT(scale, 1);
  ASSERT_GT(y, 0);

  m.SetSpringMode();
  Steps(60);
  EXPECT_FLOAT_EQ(m.transform().LocalScale().x, scale);
  EXPECT_FLOAT_EQ(m.cam->transform().LocalPosition().y, y);
  EXPECT_FALSE(rigDone);
  EXPECT_FALSE(cameraDone);
}

// While a blend runs the rig's world z stays at the z it had at the change, whatever moves it; once
// the blend is over the rig is free again. x is left alone outside Ending.
TEST_F(CameraRigTest, ABlendHoldsTheRigsWorldZAtTheChange) {
  CameraManager& m = Manager({3, 5, 5}, Framings);
  m.SetSpringMode();
  for (int step = 0; step < 20; ++step) {
    SCOPED_TRACE(::testing::Message() << "step " << step);
    m.transform().SetPosition({3, 5, 5.0f + static_cast<float>(step)});
    Steps(1);
    ExpectNear(m.transform().Position(), {3, 5, 5});
  }
  m.transform().SetPosition({3, 5, 8});
  Steps(1);
  ExpectNear(m.transform().Position(), {3, 5, 8});
}

TEST_F(CameraRigTest, EndingCentresTheRigInXAndALaterModeLeavesXWhereItIs) {
  CameraManager& m = Manager({3, 5, 5}, Framings);
  m.SetEndingMode();
  Steps(10);
  EXPECT_NEAR(m.transform().Position().x, Blend(3, 0, 0.5f), 1e-4f);
  Steps(10);
  ExpectNear(m.transform().Position(), {0, 5, 5});
  EXPECT_NEAR(PitchOf(m.transform()), 75, 1e-3f);
  EXPECT_NEAR(ZoomOf(m), -12, 1e-4f);

  m.transform().SetPosition({2, 5, 5});
  m.SetRunMode();
  Steps(20);
  ExpectNear(m.transform().Position(), {2, 5, 5});
  EXPECT_NEAR(PitchOf(m.transform()), 45, 1e-3f);
  EXPECT_NEAR(ZoomOf(m), -7, 1e-4f);
}

// A scene can hold any number in the mode field; whatever is not a named framing frames as Run.
TEST_F(CameraRigTest, AModeOutsideTheEnumerationFramesAsRun) {
  CameraManager& m = Manager({0, 5, 0}, [](CameraManager& manager) {
    Framings(manager);
    manager._mode = CameraMode::Spring;
    manager.RunAngle = 30;
    manager.RunZoom = -8;
  });
  m.SetMode(static_cast<CameraMode>(7));
  EXPECT_EQ(m._mode, static_cast<CameraMode>(7));
  EXPECT_FLOAT_EQ(m.cam->fieldOfView, 50);
  Steps(10);  // Duration 0.2 s
  EXPECT_NEAR(PitchOf(m.transform()), 30, 1e-3f);
  EXPECT_NEAR(ZoomOf(m), -8, 1e-4f);
}

}  // namespace
}  // namespace camera_test

#include "camera/camera_auto_fov.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "camera_helpers_fixture.h"

namespace camera_test {
namespace {

class AutoFovTest : public CameraHelpersTest {
 protected:
  CameraAutoFOV& AutoFov(std::function<void(CameraAutoFOV&)> setup = {}) {
    return Spawn<CameraAutoFOV>({0, 0, 0}, engine::QuaternionIdentity(), setup);
  }
};

struct ScreenCase {
  const char* name;
  friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
  int width;
  int height;
  float referenceFov;
  float referenceAspect;
  float expected;  // degrees, by hand: 2 atan(tan(ref / 2) * refAspect / aspect)
};

class AutoFovCases : public AutoFovTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(AutoFovCases, KeepsTheReferenceHorizontalFieldOfView) {
  const ScreenCase& c = GetParam();
  engine::Camera& camera = MainCamera({0, 0, 0});
  camera.SetPixelSize(c.width, c.height);
  AutoFov([&](CameraAutoFOV& a) {
    a.referenceVerticalFOV = c.referenceFov;
    a.referenceAspectRatio = c.referenceAspect;
  });
  EXPECT_NEAR(camera.fieldOfView, c.expected, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoFovCases,
    ::testing::Values(ScreenCase{"NineBySixteenKeepsTheReference", 1080, 1920, 60, 0.5625f, 60},
                      ScreenCase{"NineByNineteenAndAHalfWidens", 1080, 2340, 60, 0.5625f, 70.2639f},
                      ScreenCase{"ThreeByFourNarrows", 1536, 2048, 60, 0.5625f, 46.8264f},
                      // tan 45 = 1: a square reference at 90 degrees on a 2:1 screen sees 2 atan(1/2).
                      ScreenCase{"OtherReference", 2000, 1000, 90, 1, 53.1301f}),
    [](const ::testing::TestParamInfo<ScreenCase>& p) { return std::string(p.param.name); });

TEST_F(AutoFovTest, UsesAnAspectOverrideOverThePixelSize) {
  engine::Camera& camera = MainCamera({0, 0, 0});
  camera.SetPixelSize(1080, 1920);
  camera.SetAspect(9.0f / 19.5f);
  AutoFov();
  EXPECT_NEAR(camera.fieldOfView, 70.2639f, 0.01f);
}

// The main camera is the one set, not a camera on the component's own object, and only once: a later
// change of the screen's shape is not followed.
TEST_F(AutoFovTest, SetsTheMainCameraOnceAtCreation) {
  engine::Camera& main = MainCamera({0, 0, 0});
  main.SetAspect(0.75f);
  engine::Template source("own camera", [](engine::GameObject& root) {
    engine::Camera& own = root.AddComponent<engine::Camera>();
    own.fieldOfView = 20;
    own.SetAspect(9.0f / 19.5f);
    root.AddComponent<CameraAutoFOV>();
  });
  engine::GameObject& object = scene().Instantiate(source);
  EXPECT_NEAR(main.fieldOfView, 46.8264f, 0.01f);
  EXPECT_FLOAT_EQ(object.GetComponent<engine::Camera>()->fieldOfView, 20);

  main.SetAspect(9.0f / 16.0f);
  Frames(3);
  EXPECT_NEAR(main.fieldOfView, 46.8264f, 0.01f);
}

TEST_F(AutoFovTest, WithoutAMainCameraNothingIsSet) {
  engine::Camera& untagged = scene().CreateObject("camera").AddComponent<engine::Camera>();
  untagged.SetAspect(0.75f);
  AutoFov();
  Frames(1);
  EXPECT_FLOAT_EQ(untagged.fieldOfView, 60);
  // A main camera that comes later is not fitted either: the component acted at creation.
  engine::Camera& late = MainCamera({0, 0, 0});
  late.SetAspect(0.75f);
  Frames(1);
  EXPECT_FLOAT_EQ(late.fieldOfView, 60);
}

}  // namespace
}  // namespace camera_test

/*
 * Checks how a camera is chosen as the main one, how its settings follow or override the screen,
 * and how it maps between world, viewport and screen. Expected values are mostly worked out by
 * hand from a 90 degree camera on a 1000 x 500 image, while rotated cameras are checked by mapping
 * points out and back. Screen and viewport points carry the depth along the camera's forward axis
 * in z, and the inverse mappings need that depth to find the world point again. The matrix tests
 * tie the projection to the same mapping, and the last test carries it over into canvas units.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace engine::testing {
namespace {

// Compares one component at a time so that a failure names its axis. The tolerance is absolute:
// the default suits pixels and world units, while checks on viewport values and unit directions
// pass a tighter one.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

class CameraTest : public ::testing::Test {
 protected:
  // Each call adds another object to the same scene, so a test may hold several cameras at once.
  // Passing false for main leaves the tag off, which keeps the camera out of Camera::Main.
  Camera& MakeCamera(std::string_view name = "camera", bool main = true) {
    GameObject& object = engine.GetScene().CreateObject(name);
    if (main) object.SetTag(Camera::kMainCameraTag);
    return object.AddComponent<Camera>();
  }
  // A camera whose numbers are easy by hand: 90 degrees (tan 45 = 1) on a 1000 x 500 image
  // (aspect 2).
  Camera& MakeSimpleCamera() {
    Camera& camera = MakeCamera();
    camera.fieldOfView = 90;
    camera.SetPixelSize(1000, 500);
    return camera;
  }

  Engine engine;
  // Must stay below engine: members are initialised in declaration order, and this reference is
  // taken from the engine.
  Screen& screen = Screen::Of(engine);
};

// ---------------------------------------------------------------------------------------------
// The main camera

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
  EXPECT_EQ(Camera::Main(engine), nullptr);
  Camera& untagged = MakeCamera("untagged", false);
  EXPECT_EQ(Camera::Main(engine), nullptr);
  // Both of these cameras carry the main tag, so only their disabled component or inactive object
  // can rule them out.
  Camera& disabled = MakeCamera("disabled");
  disabled.SetEnabled(false);
  Camera& inactive = MakeCamera("inactive");
  inactive.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(engine), nullptr);
  Camera& first = MakeCamera("first");
  Camera& second = MakeCamera("second");
  // With two eligible cameras the one created earlier wins.
  EXPECT_EQ(Camera::Main(engine), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine), &second);
  // This camera was created before "second", so it takes over at once although it was enabled
  // later: the order of enabling does not count.
  disabled.SetEnabled(true);
  EXPECT_EQ(Camera::Main(engine), &disabled);
  (void)untagged;
}

// ---------------------------------------------------------------------------------------------
// Settings

TEST_F(CameraTest, DefaultsAndTheScreensPixelSize) {
  Camera& camera = MakeCamera();
  EXPECT_EQ(camera.fieldOfView, 60);
  EXPECT_FLOAT_EQ(camera.nearClipPlane, 0.3f);
  EXPECT_EQ(camera.farClipPlane, 1000);
  // Without a size of its own the camera reports the screen's, and 1080 / 1920 gives the aspect
  // 0.5625.
  EXPECT_EQ(camera.PixelWidth(), 1080);
  EXPECT_EQ(camera.PixelHeight(), 1920);
  EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);

  // The camera must read the screen afresh, not keep the size it saw when it was made.
  screen.SetSize(1170, 2532);
  EXPECT_EQ(camera.PixelWidth(), 1170);
  EXPECT_FLOAT_EQ(camera.Aspect(), 1170.0f / 2532.0f);

  camera.SetPixelSize(800, 600);
  EXPECT_EQ(camera.PixelHeight(), 600);
  EXPECT_FLOAT_EQ(camera.Aspect(), 800.0f / 600.0f);
  // An explicit aspect wins over the 800 / 600 that the pixel size gives.
  camera.SetAspect(2);
  EXPECT_EQ(camera.Aspect(), 2);
  // Both overrides have to go before the aspect comes from the screen again.
  camera.ResetAspect();
  camera.ResetPixelSize();
  EXPECT_FLOAT_EQ(camera.Aspect(), 1170.0f / 2532.0f);
}

// ---------------------------------------------------------------------------------------------
// Projection

TEST_F(CameraTest, WorldPointsProjectOntoTheScreen) {
  struct Case {
    const char* name;
    Vector3 world;
    Vector3 screen;  // worked out by hand: viewport x = 0.5 + 0.5 x / (2 z), y = 0.5 + 0.5 y / z
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 5}, {500, 250, 5}},
      {"right edge", {2, 0, 1}, {1000, 250, 1}},
      {"top edge", {0, 1, 1}, {500, 500, 1}},
      {"lower left quarter", {-1, -0.5f, 2}, {375, 187.5f, 2}},
      {"further away moves towards the centre", {2, 1, 4}, {625, 312.5f, 4}},
  };
  // The camera stays unrotated at the origin, so world x, y and z are also camera right, up and
  // depth. For (-1, -0.5, 2) the viewport is 0.5 - 0.5 / 4 = 0.375 across and 0.5 - 0.25 / 2 =
  // 0.375 up, which is pixel (375, 187.5).
  Camera& camera = MakeSimpleCamera();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(camera.WorldToScreenPoint(c.world), c.screen);
    // Viewport x and y are the pixels divided by the image size; z is the same depth in both and
    // is not scaled.
    ExpectNear(camera.WorldToViewportPoint(c.world), {c.screen.x / 1000, c.screen.y / 500, c.screen.z},
               1e-6f);
  }
}

TEST_F(CameraTest, TheCameraLooksAlongItsOwnForwardAxis) {
  struct Case {
    const char* name;
    Vector3 position;
    Vector3 euler;
    Vector3 world;
    Vector3 screen;
  };
  // The sideways case lies 10 ahead and 10 to the right: 0.5 + 0.5 * 10 / (2 * 10) = 0.75, or
  // pixel 750. The last case lies 5 up at depth 10: 0.5 + 0.5 * 5 / 10 = 0.75, or pixel 375.
  const Case cases[] = {
      // Turned right, forward is +x and right is -z.
      {"yawed 90: ahead", {0, 5, -10}, {0, 90, 0}, {10, 5, -10}, {500, 250, 10}},
      {"yawed 90: to the right", {0, 5, -10}, {0, 90, 0}, {10, 5, -20}, {750, 250, 10}},
      // Pitched down 90, forward is -y and up is +z.
      {"looking down: below", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {500, 250, 10}},
      {"looking down: further along the track is up", {0, 10, 0}, {90, 0, 0}, {0, 0, 5}, {500, 375, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera& camera = MakeSimpleCamera();
    camera.transform().SetPosition(c.position);
    camera.transform().SetEulerAngles(c.euler);
    ExpectNear(camera.WorldToScreenPoint(c.world), c.screen);
  }
}

TEST_F(CameraTest, ScaleOfTheCameraObjectPlaysNoPart) {
  Camera& camera = MakeSimpleCamera();
  camera.transform().SetPosition({1, 2, 3});
  camera.transform().SetEulerAngles({10, 20, 0});
  const Vector3 point(4, 1, 20);
  const Vector3 before = camera.WorldToScreenPoint(point);
  // The scale differs per axis, so a view built from the object's full matrix would shift the
  // point visibly.
  camera.transform().SetLocalScale({2, 3, 0.5f});
  ExpectNear(camera.WorldToScreenPoint(point), before, 1e-4f);
  // Uses the screen point taken before scaling, so the inverse mapping is shown to ignore scale
  // too.
  ExpectNear(camera.ScreenToWorldPoint(before), point);
}

TEST_F(CameraTest, ScreenAndViewportPointsMapBackIntoTheWorld) {
  Camera& camera = MakeCamera();
  camera.transform().SetPosition({3, 4, -8});
  // Turning about all three axes makes a wrong rotation order or a missing inverse show up in the
  // round trip.
  camera.transform().SetEulerAngles({25, -30, 5});
  const Vector3 points[] = {{0, 0, 0}, {3, 4, 10}, {-20, 7, 40}, {5, -3, 2}};
  for (const Vector3& p : points) {
    SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y << ", " << p.z);
    const Vector3 onScreen = camera.WorldToScreenPoint(p);
    // The round trip is meant for points ahead of the camera, so a badly chosen point stops the
    // test here.
    ASSERT_GT(onScreen.z, 0) << "in front of the camera";
    ExpectNear(camera.ScreenToWorldPoint(onScreen), p);
    ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p)), p);
  }
}

TEST_F(CameraTest, ViewportCornersSpanTheFieldOfView) {
  Camera& camera = MakeSimpleCamera();
  // At depth d the viewport spans d * tan(45) * aspect sideways and d * tan(45) up and down.
  ExpectNear(camera.ViewportToWorldPoint({1, 1, 3}), {6, 3, 3});
  ExpectNear(camera.ViewportToWorldPoint({0, 0, 3}), {-6, -3, 3});
  ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, 3}), {0, 0, 3});
  // Screen y runs upwards, so (1000, 0) is the lower right corner: 2 to the right and 1 down at
  // depth 1.
  ExpectNear(camera.ScreenToWorldPoint({1000, 0, 1}), {2, -1, 1});
}

TEST_F(CameraTest, VerticalFieldOfViewAndAspectSetTheHorizontalSpan) {
  // A point on the screen's right edge lies at half the horizontal field of view.
  for (float aspect : {0.5625f, 0.75f, 1.0f, 2.0f}) {
    SCOPED_TRACE(aspect);
    Camera& camera = MakeCamera();
    camera.fieldOfView = 60;
    camera.SetAspect(aspect);
    // Half of the 60 degree vertical field is pi / 6. At aspect 2 the half width at depth 10 is 10
    // * 0.577 * 2, about 11.55, and that point must land on viewport x = 1.
    const double halfHorizontal = std::atan(std::tan(std::numbers::pi / 6) * aspect);
    const Vector3 edge(static_cast<float>(std::tan(halfHorizontal)) * 10, 0, 10);
    EXPECT_NEAR(camera.WorldToViewportPoint(edge).x, 1, 1e-5);
  }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndRunThroughThePoint) {
  Camera& camera = MakeSimpleCamera();
  camera.transform().SetPosition({0, 1, 0});
  const ViewRay centre = camera.ScreenPointToRay({500, 250});
  // The origin is the camera position moved ahead by the default near distance of 0.3.
  ExpectNear(centre.origin, {0, 1, 0.3f}, 1e-5f);
  ExpectNear(centre.direction, {0, 0, 1}, 1e-6f);

  const ViewRay corner = camera.ScreenPointToRay({1000, 500});
  EXPECT_NEAR(Magnitude(corner.direction), 1, 1e-6);
  // The point at depth 4 behind that pixel lies on the ray.
  const Vector3 far = camera.ScreenToWorldPoint({1000, 500, 4});
  // The ray starts on the near plane, not at the camera, so the distance is measured from its
  // origin. Because the direction has unit length, that distance is also the ray parameter.
  ExpectNear(corner.GetPoint(Distance(corner.origin, far)), far);
  ExpectNear(camera.ViewportPointToRay({1, 1}).direction, corner.direction, 1e-6f);
}

// ---------------------------------------------------------------------------------------------
// Matrices

TEST_F(CameraTest, ViewMatrixTakesTheWorldIntoCameraSpace) {
  Camera& camera = MakeCamera();
  camera.transform().SetPosition({1, 2, 3});
  camera.transform().SetEulerAngles({0, 90, 0});
  const Matrix4 view = camera.ViewMatrix();
  // Ahead (+x in the world) is +z in camera space; world -z is camera right.
  ExpectNear(TransformPoint(view, {1, 2, 3}), {0, 0, 0});
  // From the camera at (1, 2, 3), the point (6, 2, 3) is 5 along world +x, which is straight ahead
  // after the 90 degree yaw.
  ExpectNear(TransformPoint(view, {6, 2, 3}), {0, 0, 5});
  ExpectNear(TransformPoint(view, {1, 2, 1}), {2, 0, 0});
  ExpectNear(TransformPoint(view, {1, 5, 3}), {0, 3, 0});
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithTheScreenMapping) {
  Camera& camera = MakeCamera();
  camera.transform().SetPosition({-2, 3, 1});
  camera.transform().SetEulerAngles({15, 40, 0});
  camera.nearClipPlane = 0.5f;
  camera.farClipPlane = 200;
  // The view applies first and the projection second, so the projection stands on the left.
  const Matrix4 clipFromWorld = camera.ProjectionMatrix() * camera.ViewMatrix();
  for (const Vector3& p : {Vector3(0, 0, 10), Vector3(5, 2, 30), Vector3(-8, 4, 60)}) {
    SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y << ", " << p.z);
    const Vector4 clip = clipFromWorld * Vector4(p, 1);
    const Vector3 viewport = camera.WorldToViewportPoint(p);
    // Clip w holds the depth ahead of the camera, which is what the viewport point carries in z.
    EXPECT_NEAR(clip.w, viewport.z, 1e-3);
    // After the division by w, x and y run from -1 to 1, while the viewport runs from 0 to 1.
    EXPECT_NEAR(clip.x / clip.w, viewport.x * 2 - 1, 1e-5);
    EXPECT_NEAR(clip.y / clip.w, viewport.y * 2 - 1, 1e-5);
  }
  // Depth runs from -1 on the near plane to 1 on the far one.
  const Matrix4 projection = camera.ProjectionMatrix();
  // These points are given in camera space, on the near distance 0.5 and the far distance 200 set
  // above.
  const Vector4 nearPoint = projection * Vector4(0, 0, 0.5f, 1);
  const Vector4 farPoint = projection * Vector4(0, 0, 200, 1);
  EXPECT_NEAR(nearPoint.z / nearPoint.w, -1, 1e-5);
  EXPECT_NEAR(farPoint.z / farPoint.w, 1, 1e-5);
}

// ---------------------------------------------------------------------------------------------
// Camera and canvas together: an element anchored over a world point

TEST_F(CameraTest, AnElementPlacedFromTheScreenPointSitsOverTheWorldPoint) {
  struct Case {
    const char* name;
    Vector3 target;
  };
  const Case cases[] = {
      {"at the centre", {0, 0, 10}}, {"off to one side", {3, 5, 20}}, {"low and left", {-4, -2, 8}}};
  screen.SetSize(2160, 3840);
  Camera& camera = MakeCamera();
  Canvas& canvas = CreateCanvas(engine.GetScene(), "canvas");
  // A scale other than 1 keeps pixels and canvas units apart, so a forgotten division would fail
  // the cases below.
  ASSERT_EQ(canvas.ScaleFactor(), 2.0f);
  RectTransform& label = CreateUiObject(canvas.gameObject(), "label");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 s = camera.WorldToScreenPoint(c.target);
    // Measured from the screen centre in canvas units, as a centre-anchored element expects.
    const Vector2 anchored((s.x - camera.PixelWidth() * 0.5f) / canvas.ScaleFactor(),
                           (s.y - camera.PixelHeight() * 0.5f) / canvas.ScaleFactor());
    // For the target (3, 5, 20) the screen point is about 499 pixels right of and 831 above the
    // centre, so the label goes to about (249.4, 415.7).
    label.SetAnchoredPosition(anchored);
    const Vector2 onScreen = label.ScreenPosition();
    EXPECT_NEAR(onScreen.x, s.x, 1e-2);
    EXPECT_NEAR(onScreen.y, s.y, 1e-2);
  }
  // A target at the centre gives (0, 0); 100 pixels right of it gives 50 canvas units.
  EXPECT_EQ(canvas.ScreenToCanvasPoint(Vector2(camera.WorldToScreenPoint({0, 0, 10}))), Vector2(0, 0));
  EXPECT_EQ(canvas.ScreenToCanvasPoint({1080 + 100, 1920}), Vector2(50, 0));
}

}  // namespace
}  // namespace engine::testing

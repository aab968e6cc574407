/*
 * Renders small scenes through the GL backend and judges the result by reading pixels back, either
 * at the projected position of a world point or by counting a colour over an area. The fixtures
 * build on each other: the scene fixture adds camera, meshes and a line, and the canvas fixture
 * adds a canvas on top of that. Most tests change one thing between two renders, so the first
 * frame serves as the baseline for the second. The last tests cover creating the backend with a
 * missing font and without a GL context.
 */
#include "platform/render/gl/gl_render_backend.h"

#include <gtest/gtest.h>

#include "gl_render_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/gizmos.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine::testing {
namespace {

// The small scene of most tests: a grey ground plane with a collider, a red box standing on it,
// a green sphere floating above it that casts a shadow, and a blue line across the view.
class SceneTest : public GlRenderTest {
 protected:
  void SetUp() override {
    GlRenderTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function. Without this
    // check the code below would go on without a working fixture.
    if (IsSkipped() || HasFatalFailure()) return;
    camera = &MakeCamera();
    ground = &MakeMesh("ground", PrimitiveMesh::Plane, {0.6f, 0.6f, 0.6f, 1}, {0, 0, 0}, {20, 1, 20});
    BoxCollider& floor = ground->gameObject().AddComponent<BoxCollider>();
    floor.size = {1, 0.1f, 1};
    // With a height of 0.1, a centre at -0.05 puts the collider's top at y = 0, level with the
    // visible plane.
    floor.center = {0, -0.05f, 0};
    SyncTransforms(engine);  // the fields set after the collider entered the world
    box = &MakeMesh("box", PrimitiveMesh::Box, {1, 0, 0, 1}, kBoxAt);
    sphere = &MakeMesh("sphere", PrimitiveMesh::Sphere, {0, 1, 0, 1}, kSphereAt);
    sphere->castShadows = true;
    GameObject& lineObject = scene().CreateObject("line");
    line = &lineObject.AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, kLineFrom);
    line->SetPosition(1, kLineTo);
    line->width = 0.3f;
    // Both ends share one colour, so the line is the same blue along its whole length.
    line->startColor = line->endColor = {0, 0, 1, 1};
  }

  // At y = 0.5 the box, half a unit high from its centre, rests on the ground at y = 0.
  static constexpr Vector3 kBoxAt{-1.5f, 0.5f, 0};
  static constexpr Vector3 kSphereAt{1.5f, 1.5f, 0};
  static constexpr Vector3 kLineFrom{-3, 3, 1};
  static constexpr Vector3 kLineTo{3, 3, 1};

  Camera* camera = nullptr;
  MeshRenderer* ground = nullptr;
  MeshRenderer* box = nullptr;
  MeshRenderer* sphere = nullptr;
  LineRenderer* line = nullptr;
};

TEST_F(SceneTest, TheSceneShowsAtTheCamerasProjectedPositions) {
  Render();
  EXPECT_TRUE(IsRed(AtWorld(*camera, kBoxAt))) << AtWorld(*camera, kBoxAt);
  EXPECT_TRUE(IsGreen(AtWorld(*camera, kSphereAt))) << AtWorld(*camera, kSphereAt);
  EXPECT_TRUE(IsGrey(AtWorld(*camera, {0, 0, -3}))) << AtWorld(*camera, {0, 0, -3});
  // The middle of the line's two end points lies at (0, 3, 1).
  EXPECT_TRUE(IsBlue(AtWorld(*camera, (kLineFrom + kLineTo) * 0.5f)))
      << AtWorld(*camera, (kLineFrom + kLineTo) * 0.5f);
  // The sky above the horizon is the background.
  EXPECT_TRUE(IsBackground(At(kWidth / 2.0f, kHeight - 2.0f))) << At(kWidth / 2.0f, kHeight - 2.0f);
  // Lit: the box's top and its face towards the camera differ in shade, and both are red.
  const Rgba top = AtWorld(*camera, kBoxAt + Vector3(0, 0.5f, 0.1f));
  // The camera sits on the negative z side, so z = -0.5 from the centre is the face it sees.
  const Rgba front = AtWorld(*camera, kBoxAt + Vector3(0, -0.1f, -0.5f));
  EXPECT_TRUE(IsRed(top) && IsRed(front)) << top << " " << front;
  EXPECT_NE(top.r, front.r);
}

// A material property reaches the shader by name: the box's "_Flash" whitens it, on that box only.
TEST_F(SceneTest, AMaterialPropertyReachesTheShaderOfItsRendererOnly) {
  // Same mesh and colour but no property set, so a flash value that stayed in the shader would
  // whiten this box as well.
  MeshRenderer& second = MakeMesh("second box", PrimitiveMesh::Box, {1, 0, 0, 1}, kBoxAt + Vector3(0, 0, 2));
  box->material.SetFloat("_Flash", 1);
  Render();
  const Rgba flashed = AtWorld(*camera, kBoxAt + Vector3(0, 0.5f, 0.1f));
  // A red box has almost no green or blue, so high values in both can only come from the flash.
  EXPECT_GT(flashed.g, 240) << flashed;
  EXPECT_GT(flashed.b, 240) << flashed;
  EXPECT_TRUE(IsRed(AtWorld(*camera, second.transform().Position() + Vector3(0, 0.5f, 0.1f))));
  box->material.SetFloat("_Flash", 0.5f);
  Render();
  const Rgba half = AtWorld(*camera, kBoxAt + Vector3(0, 0.5f, 0.1f));
  // Half the flash must land between the two extremes, which shows that the value scales and does
  // not merely switch.
  EXPECT_GT(half.g, 100) << half;
  EXPECT_LT(half.g, 200) << half;
}

TEST_F(SceneTest, AShadowDarkensTheGroundBelowACaster) {
  Render();
  const Rgba below = AtWorld(*camera, {kSphereAt.x, 0, kSphereAt.z});
  // The same ground 1.5 units nearer the camera, outside the shadow, gives the unshadowed
  // brightness to compare with.
  const Rgba beside = AtWorld(*camera, {kSphereAt.x, 0, kSphereAt.z - 1.5f});
  EXPECT_LT(below.r, beside.r - 20) << below << " vs " << beside;

  sphere->castShadows = false;
  Render();
  // With casting off, the spot below the sphere must match the ground beside it from the first
  // frame.
  EXPECT_NEAR(AtWorld(*camera, {kSphereAt.x, 0, kSphereAt.z}).r, beside.r, 2);
}

TEST_F(SceneTest, DisabledAndInactiveRenderersAreNotDrawn) {
  Render();
  // This pixel shows the box for now; the check for red proves that the grey found later is a real
  // change.
  const Rgba groundThere = AtWorld(*camera, kBoxAt);  // the box stands there
  ASSERT_TRUE(IsRed(groundThere));
  box->SetEnabled(false);
  line->SetEnabled(false);
  // The box and line are hidden through their component, the sphere through its object, so both
  // ways are covered.
  sphere->gameObject().SetActive(false);
  Render();
  EXPECT_TRUE(IsGrey(AtWorld(*camera, kBoxAt))) << AtWorld(*camera, kBoxAt);
  EXPECT_TRUE(IsGrey(AtWorld(*camera, kSphereAt))) << AtWorld(*camera, kSphereAt);
  // Counting over the whole frame also catches remains away from the sampled points.
  EXPECT_EQ(CountAll(IsRed), 0);
  EXPECT_EQ(CountAll(IsGreen), 0);
  EXPECT_EQ(CountAll(IsBlue), 0);
}

TEST_F(SceneTest, ATranslucentMeshBlendsOverWhatIsBehindIt) {
  // Half-transparent white in front of the box: the red shows through, lightened.
  MakeMesh("glass", PrimitiveMesh::Quad, {1, 1, 1, 0.5f}, kBoxAt + Vector3(0, 0, -0.8f), {0.8f, 0.8f, 1});
  Render();
  // Samples the middle of the box's front face, which the glass covers from 0.3 units in front.
  const Rgba seen = AtWorld(*camera, kBoxAt + Vector3(0, 0, -0.5f));
  EXPECT_GT(seen.r, 150) << seen;
  EXPECT_GT(seen.g, 50) << seen;
  // The white part lifts green, but red must stay clearly ahead because the box still shows
  // through.
  EXPECT_LT(seen.g, seen.r - 40) << seen;
}

TEST_F(SceneTest, WithoutAMainCameraOnlyTheBackgroundIsDrawn) {
  // The camera stays enabled and active; losing the tag alone means there is no main camera.
  camera->gameObject().SetTag("Untagged");
  Render();
  EXPECT_EQ(CountAll([&](Rgba c) { return !IsBackground(c); }), 0);
}

TEST_F(SceneTest, WhatIsDrawnFollowsTheCameraAsItTurns) {
  Render();
  const Vector3 p = camera->WorldToScreenPoint(kBoxAt);
  ASSERT_TRUE(IsRed(At(p)));
  // A camera looking further left puts the box right of where it was.
  camera->transform().LookAt({-1, 0.5f, 0});
  Render();
  const Vector3 q = camera->WorldToScreenPoint(kBoxAt);
  EXPECT_GT(q.x, p.x + 5);
  EXPECT_TRUE(IsRed(At(q)));
  // Just left of the box's old centre there must be no red any more, so the picture really moved.
  EXPECT_FALSE(IsRed(At(p.x - 3, p.y)));
}

TEST_F(SceneTest, ACameraThatSeesAnotherScreenSizeIsWarnedAboutOnce) {
  // The capture starts before the first frame so that it sees every message of the test.
  LogCapture log;
  Render();
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  // The screen now claims twice the width that is actually rendered. Two frames in that state must
  // give a single warning.
  screen.SetSize(kWidth * 2, kHeight);
  Render();
  Render();
  EXPECT_EQ(log.Count(LogLevel::Warning, "screen size"), 1);
}

// ---------------------------------------------------------------------------------------------
// Particles

class ParticleDrawTest : public SceneTest, public ::testing::WithParamInterface<ParticleRenderMode> {};

TEST_P(ParticleDrawTest, LiveParticlesAreDrawnWhereTheyAre) {
  GameObject& object = scene().CreateObject("sparks");
  const Vector3 at{0, 1.5f, -2};
  object.transform().SetPosition(at);
  ParticleSystem& particles = object.AddComponent<ParticleSystem>();
  // No automatic play, a point shape and zero speed leave exactly one particle, at the object's
  // position, after Emit(1).
  particles.playOnAwake = false;
  particles.shape.type = ParticleShapeType::Point;
  particles.startSpeed = 0;
  particles.startSize = 0.6f;
  particles.startColor = {1, 0, 1, 1};
  particles.renderMode = GetParam();
  // Nothing else in the scene is magenta, so one count over the frame tells whether particles were
  // drawn. The limits are low enough to allow for shading.
  const auto magenta = [](Rgba c) { return c.r > 90 && c.b > 90 && c.g < 50; };

  Render();
  EXPECT_EQ(CountAll(magenta), 0);
  particles.Emit(1);
  Render();
  EXPECT_TRUE(magenta(AtWorld(*camera, at))) << AtWorld(*camera, at);
  particles.Clear();
  Render();
  EXPECT_EQ(CountAll(magenta), 0);
}

// Particles wholly out of view are skipped before drawing; one whose centre is out of view
// but whose body reaches into it must still show.
TEST_P(ParticleDrawTest, AParticleReachingIntoTheViewIsDrawn) {
  GameObject& object = scene().CreateObject("edge");
  ParticleSystem& particles = object.AddComponent<ParticleSystem>();
  particles.playOnAwake = false;
  particles.shape.type = ParticleShapeType::Point;
  particles.startSpeed = 0;
  particles.startSize = 3;
  particles.startColor = {1, 0, 1, 1};
  particles.renderMode = GetParam();
  const auto magenta = [](Rgba c) { return c.r > 90 && c.b > 90 && c.g < 50; };

  // Just past the left edge of the view at the particle's depth.
  const Vector3 viewport = camera->WorldToViewportPoint({0, 1.5f, -2});
  Vector3 outside = camera->ViewportToWorldPoint({-0.02f, viewport.y, viewport.z});
  object.transform().SetPosition(outside);
  // The centre is 2 percent of the view's width past the left edge, but a size of 3 reaches well
  // into the picture.
  particles.Emit(1);
  Render();
  EXPECT_GT(CountAll(magenta), 50);

  particles.Clear();
  // Two full view widths to the left, so the particle's body no longer reaches the view.
  object.transform().SetPosition(camera->ViewportToWorldPoint({-2.0f, viewport.y, viewport.z}));
  particles.Emit(1);
  Render();
  EXPECT_EQ(CountAll(magenta), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ParticleDrawTest,
                         ::testing::Values(ParticleRenderMode::Billboard, ParticleRenderMode::Cube),
                         [](const auto& mode) {
                           // The returned text becomes part of the test's name, so a failure shows
                           // which render mode it concerns.
                           return mode.param == ParticleRenderMode::Billboard ? "Billboard" : "Cube";
                         });

// ---------------------------------------------------------------------------------------------
// Gizmos

class GizmoDrawer : public Component {
 public:
  void OnDrawGizmos() override {
    // Counting the calls separates "not asked" from "asked but not drawn", which look the same in
    // the picture.
    ++calls;
    Gizmos& gizmos = Gizmos::Of(engine());
    gizmos.color = {1, 0, 1, 1};
    gizmos.DrawWireCube({0, 1, -2}, {2, 2, 2});
  }
  int calls = 0;
};

TEST_F(SceneTest, GizmosAreAskedForAndDrawnOnlyWithTheDebugOverlay) {
  GizmoDrawer& drawer = scene().CreateObject("gizmo").AddComponent<GizmoDrawer>();
  const auto magenta = [](Rgba c) { return c.r > 200 && c.b > 200 && c.g < 40; };
  Render();
  // Without the overlay the components are not even asked for their shapes.
  EXPECT_EQ(drawer.calls, 0);
  EXPECT_EQ(CountAll(magenta), 0);

  backend->debugOverlay = true;
  Render();
  EXPECT_EQ(drawer.calls, 1);
  // Only thin edges are drawn, so a small count is enough to prove them.
  EXPECT_GT(CountAll(magenta), 20);

  // Disabled components are not asked; what was drawn last frame does not stay.
  drawer.SetEnabled(false);
  Render();
  EXPECT_EQ(drawer.calls, 1);
  EXPECT_EQ(CountAll(magenta), 0);
  EXPECT_TRUE(Gizmos::Of(engine).Lines().empty());
}

class SolidBoxDrawer : public Component {
 public:
  void OnDrawGizmos() override {
    Gizmos& gizmos = Gizmos::Of(engine());
    gizmos.color = colour;
    gizmos.DrawCube({0, 1, -1}, {1.5f, 1.5f, 1.5f});
  }
  Color colour{1, 0, 1, 1};
};

TEST_F(SceneTest, SolidGizmoBoxesFillTheirShapeInTheirColour) {
  SolidBoxDrawer& drawer = scene().CreateObject("solid").AddComponent<SolidBoxDrawer>();
  const auto purplish = [](Rgba c) { return c.r > 100 && c.b > 100 && c.g < 40; };
  backend->debugOverlay = true;
  Render();
  // The middle of the shape is sampled because a wire cube would leave it empty.
  EXPECT_TRUE(purplish(AtWorld(*camera, {0, 1, -1}))) << AtWorld(*camera, {0, 1, -1});
  EXPECT_GT(CountAll(purplish), 200);  // filled, not only edges

  // The component is still asked and still records its cube; the zero alpha alone makes it
  // invisible.
  drawer.colour = {1, 0, 1, 0};  // fully transparent: nothing shows
  Render();
  EXPECT_EQ(CountAll(purplish), 0);
}

// ---------------------------------------------------------------------------------------------
// The canvas

class CanvasDrawTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Checked again because SceneTest::SetUp returns early without telling its caller, and the
    // scene would then be incomplete.
    if (IsSkipped() || HasFatalFailure()) return;
    canvas = &CreateCanvas(scene(), "canvas");
    // Laid out for this screen: one canvas unit is one pixel.
    canvas->referenceResolution = {kWidth, kHeight};
  }

  // An element anchored and pivoted at the lower-left corner of the canvas.
  RectTransform& Element(GameObject& parent, std::string_view name, Vector2 position, Vector2 size) {
    RectTransform& rect = CreateUiObject(parent, name);
    // With both anchors on the same corner the size delta is the size itself, and with the pivot
    // there too the rect runs from position to position + size.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
  }

  Canvas* canvas = nullptr;
};

TEST_F(CanvasDrawTest, AnImageFillsItsRectOverTheScene) {
  RectTransform& rect = Element(canvas->gameObject(), "panel", {10, 20}, {40, 30});
  rect.gameObject().AddComponent<Image>().color = {1, 1, 0, 1};
  const auto yellow = [](Rgba c) { return c.r > 240 && c.g > 240 && c.b < 15; };
  Render();
  // The rect runs from (10, 20) to (50, 50), with the upper bounds exclusive, so exactly 40 * 30
  // pixels must be yellow.
  EXPECT_EQ(Count(10, 20, 50, 50, yellow), 40 * 30);
  // The same total over the whole frame shows that nothing spills past the edges.
  EXPECT_EQ(CountAll(yellow), 40 * 30);

  // Twice the reference resolution: the canvas scale doubles the rect in pixels.
  canvas->referenceResolution = {kWidth / 2.0f, kHeight / 2.0f};
  Render();
  // Position and size both double: (10, 20) becomes (20, 40), and the far corner (50, 50) becomes
  // (100, 100).
  EXPECT_EQ(Count(20, 40, 100, 100, yellow), 80 * 60);
}

TEST_F(CanvasDrawTest, CanvasGroupAlphaFadesImagesAndZeroHidesThem) {
  // The group fills the canvas from its lower left corner, so the panel inside it keeps the same
  // coordinates as on the canvas.
  RectTransform& group = Element(canvas->gameObject(), "group", {0, 0}, {kWidth, kHeight});
  CanvasGroup& fade = group.gameObject().AddComponent<CanvasGroup>();
  RectTransform& rect = Element(group.gameObject(), "panel", {10, 20}, {40, 30});
  rect.gameObject().AddComponent<Image>().color = {1, 0, 1, 1};
  const Vector2 inside{30, 35};

  fade.alpha = 0;
  Render();
  // With alpha 0 this is the scene behind the panel, which the half-faded frame is then compared
  // with.
  const Rgba hidden = At(inside.x, inside.y);
  EXPECT_TRUE(hidden.g > 100) << hidden;  // the sky or ground, not magenta
  fade.alpha = 0.5f;
  Render();
  const Rgba half = At(inside.x, inside.y);
  // Half of magenta's 255 plus half of the scene gives red. Magenta has no green, so only half of
  // the scene's green remains.
  EXPECT_NEAR(half.r, (255 + hidden.r) / 2, 3) << half;
  EXPECT_NEAR(half.g, hidden.g / 2, 3) << half;
}

TEST_F(CanvasDrawTest, LaterElementsDrawOverEarlierOnes) {
  Element(canvas->gameObject(), "back", {10, 10}, {60, 60}).gameObject().AddComponent<Image>().color = {1, 0,
                                                                                                        0, 1};
  Element(canvas->gameObject(), "front", {30, 30}, {60, 60}).gameObject().AddComponent<Image>().color = {
      0, 0, 1, 1};
  Render();
  // The squares cover 10 to 70 and 30 to 90: 15 lies in the back one only, 50 in both and 80 in
  // the front one only.
  EXPECT_TRUE(IsRed(At(15, 15)));
  EXPECT_TRUE(IsBlue(At(50, 50)));
  EXPECT_TRUE(IsBlue(At(80, 80)));
}

TEST_F(CanvasDrawTest, TextDrawsGlyphsInsideItsRect) {
  RectTransform& rect = Element(canvas->gameObject(), "label", {10, 150}, {140, 40});
  Text& text = rect.gameObject().AddComponent<Text>();
  text.text = "Hello";
  text.fontSize = 30;
  text.color = {0, 0, 0, 1};
  text.alignment = TextAnchor::MiddleCenter;
  const auto dark = [](Rgba c) { return c.r < 60 && c.g < 60 && c.b < 60; };
  Render();
  const int inside = Count(10, 150, 150, 190, dark);
  EXPECT_GT(inside, 100);
  // Equal counts mean that no glyph pixel falls outside the label's rect.
  EXPECT_EQ(CountAll(dark), inside);

  text.text.clear();
  Render();
  // No dark pixels without text, so the earlier counts came from the glyphs alone.
  EXPECT_EQ(CountAll(dark), 0);
}

TEST_F(CanvasDrawTest, TheCanvasDrawsWithoutACamera) {
  camera->SetEnabled(false);
  Element(canvas->gameObject(), "panel", {10, 20}, {40, 30}).gameObject().AddComponent<Image>().color = {
      1, 1, 0, 1};
  Render();
  // With the scene gone, the panel's pixels are the only ones that differ from the background.
  EXPECT_EQ(CountAll([&](Rgba c) { return !IsBackground(c); }), 40 * 30);
}

// ---------------------------------------------------------------------------------------------
// A missing font

TEST_F(GlRenderTest, AMissingFontLogsOnceAndDrawsNoTextButEverythingElse) {
  // Must exist before the backend is made, because the error is logged during creation and not
  // while drawing.
  LogCapture log;
  auto made = MakeGlRenderBackend("/nonexistent/font.ttf");
  ASSERT_TRUE(made.ok()) << made.error();
  // Replaces the fixture's backend, so the frames below are drawn by the one without a font.
  backend = std::move(*made);
  EXPECT_EQ(log.Count(LogLevel::Error, "font"), 1);

  Canvas& canvas = CreateCanvas(scene(), "canvas");
  canvas.referenceResolution = {kWidth, kHeight};
  RectTransform& rect = CreateUiObject(canvas.gameObject(), "label");
  rect.SetSizeDelta({140, 60});
  Text& text = rect.gameObject().AddComponent<Text>();
  text.text = "Hello";
  text.fontSize = 40;
  text.color = {0, 0, 0, 1};
  // The image sits on the same object as the text, so its pixels show that the element is still
  // drawn while its glyphs are left out.
  rect.gameObject().AddComponent<Image>().color = {1, 1, 0, 0.5f};
  Render();
  Render();
  // Two frames with text in them must not add another error to the one from creation.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  const auto dark = [](Rgba c) { return c.r < 60 && c.g < 60; };
  EXPECT_EQ(CountAll(dark), 0);
  // At least the label's full 140 * 60 pixels must differ from the background.
  EXPECT_GT(CountAll([&](Rgba c) { return !IsBackground(c); }), 140 * 60 - 1);
}

// A plain test without the GL fixture, so no context has been made for it.
TEST(GlRenderBackendCreation, WithoutACurrentContextItFailsWithAReason) {
  const auto made = MakeGlRenderBackend();
  ASSERT_FALSE(made.ok());
  EXPECT_NE(made.error().find("context"), std::string::npos) << made.error();
}

}  // namespace
}  // namespace engine::testing

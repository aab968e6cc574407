/*
 * Checks the debug shapes that are collected as world-space lines and cubes, without drawing them.
 * Draw calls append to the lists under the current colour and matrix, which stay in force until
 * they are reset. Collect asks the components for their shapes in two passes, one for all active
 * ones and one for the selected object.
 */
#include "platform/render/gizmos.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine::testing {
namespace {

class GizmosTest : public ::testing::Test {
 protected:
  Engine engine;
  Gizmos& gizmos = Gizmos::Of(engine);
};

TEST_F(GizmosTest, AWireCubeIsItsTwelveEdges) {
  // Centred on (1, 2, 3) with size (2, 4, 6), the cube spans 0 to 2, 0 to 4 and 0 to 6. Each
  // corner is therefore 1, 2 and 3 away from the centre along x, y and z.
  gizmos.DrawWireCube({1, 2, 3}, {2, 4, 6});
  ASSERT_EQ(gizmos.Lines().size(), 12u);
  int alongAxis[3] = {0, 0, 0};
  std::set<std::tuple<float, float, float>> corners;
  for (const Gizmos::Line& line : gizmos.Lines()) {
    const Vector3 d = glm::abs(line.to - line.from);
    // Each edge runs along one axis for that axis's full size.
    const int axis = d.x > 0 ? 0 : d.y > 0 ? 1 : 2;
    const float sizes[3] = {2, 4, 6};
    EXPECT_FLOAT_EQ(d[axis], sizes[axis]);
    // The sum equals the one edge length only if the other two differences are zero.
    EXPECT_FLOAT_EQ(d.x + d.y + d.z, sizes[axis]);
    ++alongAxis[axis];
    for (const Vector3& p : {line.from, line.to}) {
      EXPECT_FLOAT_EQ(std::abs(p.x - 1), 1);
      EXPECT_FLOAT_EQ(std::abs(p.y - 2), 2);
      EXPECT_FLOAT_EQ(std::abs(p.z - 3), 3);
      // The 24 line ends must collapse into 8 distinct corners; the set compares floats exactly,
      // so shared corners must have identical coordinates.
      corners.insert({p.x, p.y, p.z});
    }
  }
  EXPECT_EQ(alongAxis[0], 4);
  EXPECT_EQ(alongAxis[1], 4);
  EXPECT_EQ(alongAxis[2], 4);
  EXPECT_EQ(corners.size(), 8u);
}

TEST_F(GizmosTest, AWireSphereIsThreeClosedCirclesOnTheSphere) {
  gizmos.DrawWireSphere({0, 1, 0}, 2);
  ASSERT_EQ(gizmos.Lines().size(), 3u * Gizmos::kCircleSegments);
  for (size_t i = 0; i < gizmos.Lines().size(); ++i) {
    const Gizmos::Line& line = gizmos.Lines()[i];
    EXPECT_NEAR(Distance(line.from, {0, 1, 0}), 2, 1e-5f);
    // Each segment starts where the one before it ended, and each circle closes.
    const size_t first = i - i % Gizmos::kCircleSegments;
    const Vector3 next = i % Gizmos::kCircleSegments == Gizmos::kCircleSegments - 1
                             ? gizmos.Lines()[first].from
                             : gizmos.Lines()[i + 1].from;
    EXPECT_NEAR(Distance(line.to, next), 0, 1e-5f) << i;
  }
}

TEST_F(GizmosTest, ColourAndMatrixApplyToWhatIsDrawnAfterThemUntilReset) {
  gizmos.DrawLine({0, 0, 0}, {1, 0, 0});
  gizmos.color = {1, 0, 0, 1};
  // Scale applies first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), turns to
  // (2, 0, 0) and moves to (12, 0, 0).
  gizmos.matrix = TRS({10, 0, 0}, AngleAxis(90, Vector3Up), {2, 2, 2});
  gizmos.DrawRay({0, 0, 0}, {0, 0, 1});
  // Resets only the state for later calls; lines already recorded keep their colour and place.
  gizmos.ResetState();
  gizmos.DrawLine({0, 0, 0}, {0, 1, 0});

  ASSERT_EQ(gizmos.Lines().size(), 3u);
  const Gizmos::Line& plain = gizmos.Lines()[0];
  const Gizmos::Line& moved = gizmos.Lines()[1];
  const Gizmos::Line& reset = gizmos.Lines()[2];
  EXPECT_EQ(plain.color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(moved.color, (Color{1, 0, 0, 1}));
  EXPECT_NEAR(Distance(moved.from, {10, 0, 0}), 0, 1e-5f);
  EXPECT_NEAR(Distance(moved.to, {12, 0, 0}), 0, 1e-5f);  // forward turned to +x, doubled
  EXPECT_EQ(reset.color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(reset.to, Vector3(0, 1, 0));

  gizmos.Clear();
  EXPECT_TRUE(gizmos.Lines().empty());
}

TEST_F(GizmosTest, ASolidCubeTakesTheMatrixItWasDrawnUnder) {
  gizmos.color = {0, 1, 0, 0.5f};
  gizmos.matrix = TRS({10, 0, 0}, AngleAxis(90, Vector3Up), {2, 2, 2});
  gizmos.DrawCube({0, 0, 1}, {1, 2, 3});
  ASSERT_EQ(gizmos.Cubes().size(), 1u);
  const Gizmos::Cube& cube = gizmos.Cubes()[0];
  EXPECT_EQ(cube.color, (Color{0, 1, 0, 0.5f}));
  // The unit cube's centre and its +z face centre, in world space.
  EXPECT_NEAR(Distance(TransformPoint(cube.toWorld, {0, 0, 0}), {12, 0, 0}), 0, 1e-5f);
  // The face centre is at z = 1 + 0.5 * 3 = 2.5 before the matrix. Doubled and turned to +x it is
  // 5, and the translation makes it 15.
  EXPECT_NEAR(Distance(TransformPoint(cube.toWorld, {0, 0, 0.5f}), {15, 0, 0}), 0, 1e-5f);
  EXPECT_NEAR(Distance(TransformPoint(cube.toWorld, {0, 0.5f, 0}), {12, 2, 0}), 0, 1e-5f);
  gizmos.Clear();
  EXPECT_TRUE(gizmos.Cubes().empty());
}

// Records which pass called it, and leaves colour and matrix changed so a leak would show.
class PassRecorder : public Component {
 public:
  void OnDrawGizmos() override { Note("all"); }
  void OnDrawGizmosSelected() override { Note("selected"); }
  void Note(const char* pass) {
    Gizmos& gizmos = Gizmos::Of(engine());
    calls.push_back(pass);
    // Once false it stays false, so one check at the end covers every call. It holds only if
    // Collect resets the state before each callback, since each callback leaves it changed.
    startedWhite = startedWhite && gizmos.color == Color{1, 1, 1, 1} && gizmos.matrix == Matrix4(1.0f);
    gizmos.color = {1, 0, 0, 1};
    gizmos.matrix = TRS({5, 5, 5}, QuaternionIdentity(), {3, 3, 3});
  }
  std::vector<std::string> calls;
  bool startedWhite = true;
};

TEST_F(GizmosTest, CollectAsksEveryoneThenOnlyTheSelectedObject) {
  GameObject& a = engine.GetScene().CreateObject("a");
  PassRecorder& onA = a.AddComponent<PassRecorder>();
  PassRecorder& second = a.AddComponent<PassRecorder>();
  GameObject& b = engine.GetScene().CreateObject("b");
  PassRecorder& onB = b.AddComponent<PassRecorder>();
  GameObject& child = b.CreateChild("child");
  PassRecorder& onChild = child.AddComponent<PassRecorder>();
  using Calls = std::vector<std::string>;

  gizmos.Collect();  // nothing selected: the game's own overlay
  EXPECT_EQ(onA.calls, Calls{"all"});
  EXPECT_EQ(onB.calls, Calls{"all"});

  gizmos.SetSelected(&a);
  // Disabled on the selected object itself, so being selected cannot bring the component back.
  second.SetEnabled(false);
  gizmos.Collect();
  EXPECT_EQ(onA.calls, (Calls{"all", "all", "selected"}));
  EXPECT_EQ(second.calls, Calls{"all"});  // disabled: in neither pass
  EXPECT_EQ(onB.calls, (Calls{"all", "all"}));
  EXPECT_EQ(onChild.calls, (Calls{"all", "all"}));  // a child of no selected object

  gizmos.SetSelected(&b);
  // Deactivating b also silences its child, although b is still the selection.
  b.SetActive(false);  // an inactive selection draws nothing
  gizmos.Collect();
  EXPECT_EQ(onB.calls, (Calls{"all", "all"}));

  for (const PassRecorder* r : {&onA, &second, &onB, &onChild})
    EXPECT_TRUE(r->startedWhite);
  // The state is also reset after the last callback, so nothing leaks out of Collect.
  EXPECT_EQ(gizmos.color, (Color{1, 1, 1, 1}));

  gizmos.SetSelected(&a);
  engine.GetScene().Destroy(a);
  // The step lets the destruction take effect. The recorders on a must not be read from here on,
  // so only the child of b is checked below.
  engine.Step(0.02f);
  EXPECT_EQ(gizmos.Selected(), nullptr);  // a destroyed object is no selection
  gizmos.Collect();
  EXPECT_EQ(onChild.calls, (Calls{"all", "all"}));  // b is inactive, its child with it
}

}  // namespace
}  // namespace engine::testing

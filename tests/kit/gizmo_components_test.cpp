#include <gtest/gtest.h>

#include "kit/box_collider_gizmo.h"
#include "kit/kit_test_support.h"
#include "kit/simple_gizmo.h"
#include "platform/core/template.h"
#include "platform/physics/collider.h"
#include "platform/render/gizmos.h"

namespace kit_test {
namespace {

using engine::Gizmos;
using engine::Vector3;

// The world points of a drawn box's centre and of its corner at +x +y +z.
void ExpectBox(const Gizmos::Cube& cube, Vector3 centre, Vector3 corner) {
  ExpectNear(engine::TransformPoint(cube.toWorld, {0, 0, 0}), centre);
  ExpectNear(engine::TransformPoint(cube.toWorld, {0.5f, 0.5f, 0.5f}), corner);
}

class GizmoComponentsTest : public KitTest {
 protected:
  Gizmos& gizmos = Gizmos::Of(engine);

  // Runs both passes and hands back what they drew.
  std::span<const Gizmos::Cube> Collect() {
    gizmos.Clear();
    gizmos.Collect();
    return gizmos.Cubes();
  }

  // An object at (1, 2, 3), turned a quarter about y and scaled by 2.
  engine::GameObject& Placed(const char* name) {
    engine::GameObject& go = Create(name);
    go.transform().SetPosition({1, 2, 3});
    go.transform().SetRotation(AxisTurn(90, {0, 1, 0}));
    go.transform().SetLocalScale({2, 2, 2});
    return go;
  }
};

TEST_F(GizmoComponentsTest, ABoxColliderGizmoShowsItsColliderInTheObjectsSpace) {
  // Made through a template, as a level would make it: validation fills the collider.
  engine::Template boxed("boxed", [](engine::GameObject& root) {
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.center = {0, 0, 1};
    box.size = {1, 2, 4};
    root.AddComponent<BoxColliderGizmo>().color = {0, 1, 0, 0.5f};
  });
  engine::GameObject& go = scene().Instantiate(boxed);
  go.transform().SetPosition({1, 2, 3});
  go.transform().SetRotation(AxisTurn(90, {0, 1, 0}));
  go.transform().SetLocalScale({2, 2, 2});
  ASSERT_TRUE(go.GetComponent<BoxColliderGizmo>()->boxCollider);

  const auto cubes = Collect();
  ASSERT_EQ(cubes.size(), 1u);
  EXPECT_EQ(cubes[0].color, (engine::Color{0, 1, 0, 0.5f}));
  // Local +z turns to world +x; the centre (0, 0, 1) doubled lies 2 along +x.
  // The corner (0.5, 1, 3) goes to (3, 1, -0.5), doubled: (6, 2, -1).
  ExpectBox(cubes[0], {3, 2, 3}, {7, 4, 2});
}

TEST_F(GizmoComponentsTest, ABoxColliderGizmoWithoutAColliderDrawsNothing) {
  engine::Template bare("bare", [](engine::GameObject& root) { root.AddComponent<BoxColliderGizmo>(); });
  engine::GameObject& go = scene().Instantiate(bare);
  EXPECT_FALSE(go.GetComponent<BoxColliderGizmo>()->boxCollider);
  EXPECT_TRUE(Collect().empty());
  gizmos.SetSelected(&go);
  go.GetComponent<BoxColliderGizmo>()->OnSelectedOnly = true;
  EXPECT_TRUE(Collect().empty());
}

TEST_F(GizmoComponentsTest, OnSelectedOnlyPicksThePassTheBoxShowsIn) {
  struct Case {
    bool onSelectedOnly;
    bool selected;
    bool drawn;
  };
  const Case cases[] = {{false, false, true}, {false, true, true}, {true, false, false}, {true, true, true}};
  engine::GameObject& go = Placed("box");
  auto& box = go.AddComponent<engine::BoxCollider>();
  auto& gizmo = go.AddComponent<BoxColliderGizmo>();
  gizmo.boxCollider = &box;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "selected only " << c.onSelectedOnly << ", selected " << c.selected);
    gizmo.OnSelectedOnly = c.onSelectedOnly;
    gizmos.SetSelected(c.selected ? &go : nullptr);
    // Never twice: a box drawn in the all-objects pass is not drawn again when selected.
    EXPECT_EQ(Collect().size(), c.drawn ? 1u : 0u);
  }
}

TEST_F(GizmoComponentsTest, ASimpleGizmoIsABoxOfItsSizeAtTheOrigin) {
  engine::GameObject& go = Placed("simple");
  auto& simple = go.AddComponent<SimpleGizmo>();

  auto cubes = Collect();
  ASSERT_EQ(cubes.size(), 1u);
  EXPECT_EQ(cubes[0].color, (engine::Color{0, 0, 0, 0}));  // never coloured: transparent
  ExpectBox(cubes[0], {1, 2, 3}, {2, 3, 2});               // the unit box, doubled and turned

  simple.color = {1, 0.5f, 0, 1};
  simple.size = {3, 1, 1};
  gizmos.SetSelected(&go);  // drawn once, in the all-objects pass only
  cubes = Collect();
  ASSERT_EQ(cubes.size(), 1u);
  EXPECT_EQ(cubes[0].color, (engine::Color{1, 0.5f, 0, 1}));
  ExpectBox(cubes[0], {1, 2, 3}, {2, 3, 0});

  go.SetActive(false);
  EXPECT_TRUE(Collect().empty());
}

}  // namespace
}  // namespace kit_test

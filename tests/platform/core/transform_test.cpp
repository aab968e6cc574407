/*
 * Checks how a transform places an object: how local position, rotation and scale combine up the
 * parent chain into world values, how world setters work back to local ones, and what a change of
 * parent does to both. World values and the inverse matrix are kept between reads, so several
 * tests read, change something higher up and read again. Others cover the order of children, the
 * refusal of cycles and the way an inactive ancestor switches off what hangs below it.
 */
#include "platform/core/transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/recorder.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Compares each coordinate on its own, with the tolerance as an absolute difference, so tests with
// large coordinates pass a wider one.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Same orientation: the basis axes land in the same places (q and -q agree).
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
  for (Vector3 axis : {Vector3Right, Vector3Up, Vector3Forward})
    ExpectNear(actual * axis, expected * axis);
}

// Takes degrees, while glm works in radians. A positive angle turns +z toward +x and +x toward -z,
// the convention behind the expected numbers below.
Quaternion Yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), Vector3Up);
}

class TransformTest : public EngineTest {
 protected:
  // At (10, 0, 0), turned +90 degrees about Up, scaled by `scale`.
  Transform& MakeParent(Vector3 scale = {2, 2, 2}) {
    // With the default scale, a local point (x, y, z) lands at (10 + 2z, 2y, -2x): scaled first,
    // then turned, then moved. The expected values in the tests that use this parent follow from
    // that.
    Transform& t = Create("parent").transform();
    t.SetLocalPosition({10, 0, 0});
    t.SetLocalRotation(Yaw(90));
    t.SetLocalScale(scale);
    return t;
  }
};

// ---------------------------------------------------------------------------------------------
// Orientation

TEST_F(TransformTest, EulerAnglesTurnTheBasisTheRightWay) {
  struct Case {
    const char* name;
    Vector3 euler;
    Vector3 forward;
    Vector3 right;
  };
  const Case cases[] = {
      {"identity", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
      {"yaw +90 turns right", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {"yaw -90 turns left", {0, -90, 0}, {-1, 0, 0}, {0, 0, 1}},
      {"yaw 180 turns round", {0, 180, 0}, {0, 0, -1}, {-1, 0, 0}},
      {"pitch +90 looks down", {90, 0, 0}, {0, -1, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = Create("o").transform();
    t.SetEulerAngles(c.euler);
    ExpectNear(t.Forward(), c.forward);
    ExpectNear(t.Right(), c.right);
    // Fixes the handedness: forward +z crossed with right +x gives up +y. Swapping the operands
    // would give the opposite direction.
    ExpectNear(glm::cross(t.Forward(), t.Right()), t.Up());
  }
}

// ---------------------------------------------------------------------------------------------
// Local and world space

TEST_F(TransformTest, ChildWorldPoseComposesItsParentsTranslationRotationAndScale) {
  Transform& parent = MakeParent();
  Transform& child = Create("child", &parent.gameObject()).transform();
  child.SetLocalPosition({1, 0, 0});
  child.SetLocalRotation(Yaw(90));

  // Local +x doubled, then turned to world -z, then moved by the parent's position.
  ExpectNear(child.Position(), {10, 0, -2});
  // The two quarter turns add up to 180 degrees, so forward ends at -z.
  ExpectNear(child.Forward(), {0, 0, -1});
  ExpectNear(child.LossyScale(), {2, 2, 2});
  // The same input shows what each call applies. A point is scaled, turned and moved, giving 2 +
  // 10 = 12; a direction is only turned, giving 1; a vector is turned and scaled, giving 2.
  ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
  ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, InverseTransformPointUndoesTransformPointUnderARotatedNonUniformlyScaledParent) {
  // A turned child under unequal scales is sheared in world space, which a single position,
  // rotation and scale can't express. Undoing it therefore takes the inverse of the whole chain.
  Transform& parent = MakeParent({2, 3, 0.5f});
  Transform& child = Create("child", &parent.gameObject()).transform();
  child.SetLocalPosition({-1, 2, 4});
  child.SetLocalEulerAngles({30, 45, 10});
  child.SetLocalScale({1.5f, 1, 2});

  for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-7, 0.5f, 11), Vector3(100, -50, 25)}) {
    SCOPED_TRACE(::testing::Message() << p.x << "," << p.y << "," << p.z);
    // Both directions are tried, since each call has to undo the other; the wider tolerance leaves
    // room for rounding at coordinates up to 100.
    ExpectNear(child.InverseTransformPoint(child.TransformPoint(p)), p, 1e-3f);
    ExpectNear(child.TransformPoint(child.InverseTransformPoint(p)), p, 1e-3f);
  }
  ExpectNear(child.TransformPoint({0, 0, 0}), child.Position());
  ExpectNear(child.Position(), parent.TransformPoint(child.LocalPosition()));
}

TEST_F(TransformTest, WorldSettersUnderAParentAdjustTheLocalValues) {
  Transform& parent = MakeParent();
  Transform& child = Create("child", &parent.gameObject()).transform();

  // Worked back through the parent, the local position becomes (-3, 2.5, -3): 10 + 2 * -3 = 4, 2 *
  // 2.5 = 5 and -2 * -3 = 6.
  child.SetPosition({4, 5, 6});
  child.SetRotation(Yaw(30));

  ExpectNear(child.Position(), {4, 5, 6});
  ExpectSameRotation(child.Rotation(), Yaw(30));
  ExpectNear(child.LocalPosition(), parent.InverseTransformPoint({4, 5, 6}));
  // The parent already turns by 90 degrees, so the child has to turn back by 60 to face 30 in the
  // world.
  ExpectSameRotation(child.LocalRotation(), Yaw(-60));
}

// The world-to-local matrix is kept between changes: each change to the
// transform or an ancestor must still show in the next answer.
TEST_F(TransformTest, WorldToLocalFollowsEveryChangeUpTheChain) {
  Transform& grand = Create("grand").transform();
  Transform& parent = Create("parent", &grand.gameObject()).transform();
  Transform& child = Create("child", &parent.gameObject()).transform();
  const Vector3 p{3, -1, 7};
  // Compares the kept inverse with one freshly computed from the current matrix, then places the
  // child through it. Each call also reads the inverse, so it is in place before the next change
  // and a missed refresh would show.
  const auto check = [&] {
    ExpectNear(parent.InverseTransformPoint(p),
               engine::TransformPoint(glm::inverse(parent.LocalToWorldMatrix()), p));
    child.SetPosition(p);
    ExpectNear(child.Position(), p);
  };
  check();
  parent.SetLocalPosition({1, 2, 3});
  check();
  grand.SetLocalEulerAngles({0, 90, 0});
  check();
  grand.SetLocalScale({2, 1, 0.5f});
  check();
  // The parent loses grand's turn and scale from its chain here, so the inverse must follow a
  // change of parent as well as a change of values.
  parent.SetParent(nullptr);
  check();
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValuesAsAsked) {
  const Vector3 position{3, 4, 5};
  const Quaternion rotation = Yaw(30);
  for (const bool worldPositionStays : {true, false}) {
    SCOPED_TRACE(worldPositionStays ? "world pose stays" : "local values stay");
    // Each pass gets a new parent and object, so the first move can't affect the second.
    Transform& parent = MakeParent();
    Transform& object = Create("object").transform();
    object.SetLocalPosition(position);
    object.SetLocalRotation(rotation);
    object.Position();  // cache the world pose before the move

    ASSERT_TRUE(object.SetParent(&parent, worldPositionStays));
    EXPECT_EQ(object.Parent(), &parent);

    if (worldPositionStays) {
      ExpectNear(object.Position(), position);
      ExpectSameRotation(object.Rotation(), rotation);
      ExpectNear(object.LossyScale(), {1, 1, 1});
      // The parent doubles everything, so a local scale of 0.5 is what keeps the world scale at 1.
      ExpectNear(object.LocalScale(), {0.5f, 0.5f, 0.5f});
    } else {
      ExpectNear(object.LocalPosition(), position);
      ExpectSameRotation(object.LocalRotation(), rotation);
      // The unchanged local (3, 4, 5) now means (20, 8, -6) in the world, and the local turn of 30
      // degrees adds to the parent's 90 to give 120.
      ExpectNear(object.Position(), parent.TransformPoint(position));
      ExpectSameRotation(object.Rotation(), Yaw(120));
      ExpectNear(object.LossyScale(), {2, 2, 2});
    }
  }
}

TEST_F(TransformTest, UnparentingWithWorldPositionStaysKeepsTheWorldPose) {
  Transform& parent = MakeParent();
  Transform& child = Create("child", &parent.gameObject()).transform();
  child.SetLocalPosition({1, 2, 3});
  child.SetLocalRotation(Yaw(45));
  const Vector3 position = child.Position();
  const Quaternion rotation = child.Rotation();

  // Without a second argument the world pose is kept.
  ASSERT_TRUE(child.SetParent(nullptr));

  EXPECT_EQ(child.Parent(), nullptr);
  EXPECT_EQ(parent.ChildCount(), 0);
  ExpectNear(child.Position(), position);
  // With no parent, local and world position are the same, so the local values have to take over
  // what the parent used to add, including its scale of 2 below.
  ExpectNear(child.LocalPosition(), position);
  ExpectSameRotation(child.Rotation(), rotation);
  ExpectNear(child.LocalScale(), {2, 2, 2});
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

TEST_F(TransformTest, SetParentRefusesToMakeAnObjectItsOwnAncestor) {
  Transform& a = Create("a").transform();
  Transform& b = Create("b", &a.gameObject()).transform();
  Transform& c = Create("c", &b.gameObject()).transform();

  // Covers a grandchild, a direct child and the object itself; accepting any of them would close a
  // loop in which walking up to the root never ends.
  EXPECT_FALSE(a.SetParent(&c));
  EXPECT_FALSE(a.SetParent(&b));
  EXPECT_FALSE(a.SetParent(&a));

  // A refused call must leave both sides of each link as they were: the parent pointers and the
  // child lists.
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(c.Parent(), &b);
  EXPECT_THAT(a.Children(), ElementsAre(&b));
  EXPECT_THAT(b.Children(), ElementsAre(&c));
  EXPECT_THAT(c.Children(), ::testing::IsEmpty());
  EXPECT_TRUE(c.IsChildOf(a));
  EXPECT_FALSE(a.IsChildOf(c));
  EXPECT_EQ(&c.Root(), &a);
}

TEST_F(TransformTest, ChildrenKeepTheOrderTheyWereAttachedIn) {
  Transform& root = Create("root").transform();
  Transform& x = Create("x", &root.gameObject()).transform();
  Transform& y = Create("y", &root.gameObject()).transform();
  Transform& z = Create("z").transform();
  z.SetParent(&root);
  x.SetParent(&root);  // already its parent: nothing moves

  EXPECT_THAT(root.Children(), ElementsAre(&x, &y, &z));
  EXPECT_EQ(z.SiblingIndex(), 2);
  EXPECT_EQ(root.Find("y"), &y);
  EXPECT_EQ(&root.GetChild(0), &x);

  // Detaching gives up the place among the siblings, so attaching again puts x at the end, unlike
  // the repeated SetParent above.
  x.SetParent(nullptr);
  x.SetParent(&root);
  EXPECT_THAT(root.Children(), ElementsAre(&y, &z, &x));
}

TEST_F(TransformTest, DestroyedChildLeavesItsParentsChildList) {
  Transform& root = Create("root").transform();
  Create("gone", &root.gameObject());
  Transform& kept = Create("kept", &root.gameObject()).transform();

  // Child 0 is the object named gone, as it was attached first.
  scene().Destroy(root.GetChild(0).gameObject());
  EXPECT_EQ(root.ChildCount(), 2) << "still there until the end of the frame";
  Step();
  EXPECT_THAT(root.Children(), ElementsAre(&kept));
}

TEST_F(TransformTest, ActiveInHierarchyFollowsEveryAncestorThroughActivationAndReparenting) {
  // a > b > c, and a separate root d
  GameObject& a = Create("a");
  GameObject& b = Create("b", &a);
  GameObject& c = Create("c", &b);
  GameObject& d = Create("d");
  // Reads the live state at each call, in the order a, b, c, d.
  auto states = [&] {
    return std::vector<bool>{a.ActiveInHierarchy(), b.ActiveInHierarchy(), c.ActiveInHierarchy(),
                             d.ActiveInHierarchy()};
  };
  using V = std::vector<bool>;
  // The parentheses around V{...} are needed because the preprocessor would otherwise split the
  // macro's arguments at the commas inside the braces.
  EXPECT_EQ(states(), (V{true, true, true, true}));

  a.SetActive(false);
  EXPECT_EQ(states(), (V{false, false, false, true})) << "a grandparent switches the whole chain";
  // From here b is off by its own flag, so switching a back on brings back a alone.
  b.SetActive(false);
  a.SetActive(true);
  EXPECT_EQ(states(), (V{true, false, false, true})) << "b still holds c off";
  c.transform().SetParent(&d.transform());
  EXPECT_EQ(states(), (V{true, false, true, true})) << "c moved out from under b";
  d.SetActive(false);
  b.transform().SetParent(&d.transform());
  // Only b's own flag changes; it stays inactive because d, its parent by now, is off.
  b.SetActive(true);
  EXPECT_EQ(states(), (V{true, false, false, false})) << "everything under d is held off by d";
  GameObject& e = Create("e", &c);
  EXPECT_FALSE(e.ActiveInHierarchy()) << "created under an inactive chain";
  // The own flags of b, c and e are all on, so switching d on brings back everything below it in
  // one go.
  d.SetActive(true);
  EXPECT_EQ(states(), (V{true, true, true, true}));
  EXPECT_TRUE(e.ActiveInHierarchy());
}

TEST_F(TransformTest, MovingUnderAnInactiveParentDisablesTheComponentsAndMovingBackEnablesThem) {
  GameObject& shelf = Create("shelf");
  shelf.SetActive(false);
  GameObject& object = Create("object");
  Recorder& r = Record(object, "r");
  r.recordFrames = false;
  // Drops what was recorded while the component was added, leaving the journal to the two moves.
  Take();

  object.transform().SetParent(&shelf.transform());
  EXPECT_FALSE(object.ActiveInHierarchy());
  object.transform().SetParent(nullptr);
  EXPECT_TRUE(object.ActiveInHierarchy());

  // No frame is stepped, so both entries come from the SetParent calls themselves.
  EXPECT_THAT(Take(), ElementsAre("r.OnDisable", "r.OnEnable"));
}

// ---------------------------------------------------------------------------------------------
// Cached world values

TEST_F(TransformTest, WorldValuesFollowEveryChangeAnywhereUpTheChain) {
  Transform& grand = Create("grand").transform();
  Transform& parent = Create("parent", &grand.gameObject()).transform();
  Transform& child = Create("child", &parent.gameObject()).transform();
  child.SetLocalPosition({0, 0, 1});

  ExpectNear(child.Position(), {0, 0, 1});

  grand.SetLocalPosition({5, 0, 0});
  ExpectNear(child.Position(), {5, 0, 1});

  // Only the middle is refreshed, then the top moves while the bottom is still stale.
  parent.SetLocalPosition({0, 2, 0});
  ExpectNear(parent.Position(), {5, 2, 0});
  grand.SetLocalPosition({-5, 0, 0});
  ExpectNear(child.Position(), {-5, 2, 1});

  grand.SetLocalRotation(Yaw(90));
  // Relative to grand the child sits at (0, 2, 1); the quarter turn makes that (1, 2, 0), and
  // grand's position of -5 along x gives (-4, 2, 0).
  ExpectNear(child.Position(), {-4, 2, 0});
  ExpectNear(child.Forward(), {1, 0, 0});

  grand.SetLocalScale({3, 3, 3});
  // The scale applies before the turn: (0, 2, 1) becomes (0, 6, 3), then (3, 6, 0), and after the
  // move (-2, 6, 0).
  ExpectNear(child.Position(), {-2, 6, 0});
  ExpectNear(child.LossyScale(), {3, 3, 3});

  // A move of the whole subtree to another parent is seen as well.
  Transform& elsewhere = Create("elsewhere").transform();
  elsewhere.SetLocalPosition({100, 0, 0});
  // Passing false keeps the parent's local values, so grand's turn and scale drop out and the
  // offsets simply add up to (100, 2, 1).
  parent.SetParent(&elsewhere, false);
  ExpectNear(child.Position(), {100, 2, 1});
  elsewhere.Translate({0, 0, 10});
  ExpectNear(child.Position(), {100, 2, 11});

  // The scale in world space follows every change up the chain too, read on its own.
  ExpectNear(child.LossyScale(), {1, 1, 1});
  parent.SetLocalScale({1, 2, 1});
  ExpectNear(child.LossyScale(), {1, 2, 1});
  elsewhere.SetLocalScale({2, 2, 2});
  ExpectNear(child.LossyScale(), {2, 4, 2});
  child.SetLocalScale({0.5f, 1, 1});
  ExpectNear(child.LossyScale(), {1, 4, 2});
  parent.SetParent(&grand, false);
  // Multiplied axis by axis through the chain: 3 * 1 * 0.5 = 1.5, 3 * 2 * 1 = 6 and 3 * 1 * 1 = 3.
  ExpectNear(child.LossyScale(), {1.5f, 6, 3});
}

// A parent that is only placed (the runners' group) is not multiplied through: what is worked out
// in its place must be exactly what the products give, and a turn or scale anywhere above ends it.
TEST_F(TransformTest, UnderAParentThatIsOnlyPlacedTheWorldValuesAreExactlyTheProducts) {
  Transform& grand = Create("grand").transform();
  Transform& parent = Create("parent", &grand.gameObject()).transform();
  Transform& child = Create("child", &parent.gameObject()).transform();
  grand.SetLocalPosition({-3.7f, 0.25f, 11.1f});
  parent.SetLocalPosition({0.1f, -2.3f, 40.7f});
  child.SetLocalPosition({1.3f, 0.6f, -7.9f});
  child.SetLocalRotation(Yaw(37));
  child.SetLocalScale({1, 2, 0.5f});

  // Compares with exact equality, not a tolerance, so the expected side has to be built from the
  // same operations in the same order.
  const auto expectProducts = [&](const char* when) {
    SCOPED_TRACE(when);
    const Matrix4 product =
        parent.LocalToWorldMatrix() * TRS(child.LocalPosition(), child.LocalRotation(), child.LocalScale());
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 4; ++r)
        EXPECT_EQ(child.LocalToWorldMatrix()[c][r], product[c][r]) << "column " << c << " row " << r;
    }
    const Quaternion rotation = glm::normalize(parent.Rotation() * child.LocalRotation());
    EXPECT_EQ(child.Rotation(), rotation);
    const Vector3 target{2.5f, 1.75f, 61.3f};
    // The two setters leave the child with a new local pose. That doesn't disturb the next call,
    // which reads the local values afresh for its product.
    child.SetPosition(target);
    EXPECT_EQ(child.LocalPosition(), engine::TransformPoint(parent.WorldToLocalMatrix(), target));
    child.SetRotation(Yaw(-20));
    EXPECT_EQ(child.LocalRotation(), glm::normalize(glm::inverse(parent.Rotation()) * Yaw(-20)));
  };
  expectProducts("a chain of moves");
  grand.SetLocalRotation(Yaw(90));
  expectProducts("the top turned");
  // Taking the turn back first makes the scale the only departure from plain moves in the next
  // round.
  grand.SetLocalRotation(QuaternionIdentity());
  parent.SetLocalScale({2, 2, 2});
  expectProducts("the parent scaled");
  // With turn and scale both undone, the chain consists of moves again and must give exact results
  // as it did at the start.
  parent.SetLocalScale({1, 1, 1});
  expectProducts("moves again");
}

TEST_F(TransformTest, TranslateAndRotateActInLocalOrWorldAxes) {
  Transform& t = Create("o").transform();
  t.SetRotation(Yaw(90));

  t.Translate({0, 0, 1});
  // Facing +x after the quarter turn, one unit along its own forward axis moves it along world +x;
  // the second call, with true, moves it along world +z instead.
  ExpectNear(t.Position(), {1, 0, 0});
  t.Translate({0, 0, 1}, true);
  ExpectNear(t.Position(), {1, 0, 1});

  t.Rotate({90, 0, 0});  // pitch about its own right axis, which points to world -z
  ExpectNear(t.Forward(), {0, -1, 0});
  // Starts again from the same heading, so the pitch above has no part in the next result.
  t.SetRotation(Yaw(90));
  t.Rotate({0, 0, 90}, true);  // roll about world forward
  // Turning about world +z carries forward from +x to +y. A roll about its own forward axis would
  // have left forward at +x.
  ExpectNear(t.Forward(), {0, 1, 0});
}

}  // namespace
}  // namespace engine::testing

/*
 * Checks that the controller moves, turns and resets a transform in world space and in the
 * parent's space. The fixture puts the controlled child under a moved and turned parent, so that
 * the two spaces give different numbers and a mix-up shows. The controller picks its target and
 * start position during the first step, so each test runs FirstFrame() before it calls a move,
 * turn or reset.
 */
#include "kit/transfom_controller.h"

#include <gtest/gtest.h>

#include "kit_test_support.h"

namespace kit_test {
namespace {

using engine::Vector3;
using Velmora::TransfomController;

const Vector3 kUp(0, 1, 0);

// A controller on a child at local (1, 2, 3) of a parent at (10, 0, 0) that is
// turned a quarter right: the child sits at world (13, 2, -1).
class TransfomControllerTest : public KitTest {
 protected:
  void SetUp() override {
    parent = &Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    // The quarter turn sends local (x, y, z) to (z, y, -x): the child's (1, 2, 3) becomes (3, 2,
    // -1), and adding the parent's 10 on x gives (13, 2, -1).
    parent->transform().SetRotation(AxisTurn(90, kUp));
    child = &Create("child", parent);
    child->transform().SetLocalPosition({1, 2, 3});
    controller = &child->AddComponent<TransfomController>();
  }
  engine::Transform& Child() { return child->transform(); }
  void FirstFrame() { Step(1, 0.1f); }

  engine::GameObject* parent = nullptr;
  engine::GameObject* child = nullptr;
  TransfomController* controller = nullptr;
};

TEST_F(TransfomControllerTest, TakesItsOwnTransformAndWorldStartPositionBeforeTheFirstFrame) {
  EXPECT_EQ(controller->target, nullptr);
  FirstFrame();
  EXPECT_EQ(controller->target, &Child());

  // Moves the child away first; otherwise the reset would have nothing to undo.
  Child().SetPosition({0, 0, 0});
  controller->ResetStartPosition();
  ExpectNear(Child().Position(), {13, 2, -1});
}

TEST_F(TransfomControllerTest, TheStartPositionAppliedLocallyIsTheSameVectorUnderTheParent) {
  FirstFrame();
  controller->ResetStartLocalPosition();
  ExpectNear(Child().LocalPosition(), {13, 2, -1});
  // The stored world vector is used as a local one without conversion: turned it is (-1, 2, -13),
  // then 10 is added on x.
  ExpectNear(Child().Position(), {10 - 1, 2, -13});
}

TEST_F(TransfomControllerTest, SetStartPositionReplacesTheStoredOne) {
  FirstFrame();
  controller->SetStartPosition({4, 5, 6});
  controller->ResetStartPosition();
  ExpectNear(Child().Position(), {4, 5, 6});
}

TEST_F(TransfomControllerTest, MovesInWorldOrParentSpace) {
  FirstFrame();
  controller->MoveTo({1, 1, 1});
  ExpectNear(Child().Position(), {1, 1, 1});
  controller->MoveToLocal({1, 1, 1});
  ExpectNear(Child().LocalPosition(), {1, 1, 1});
  // Local (1, 1, 1) turns into (1, 1, -1) before the parent's 10 is added on x.
  ExpectNear(Child().Position(), {11, 1, -1});
  controller->ResetPosition();
  ExpectNear(Child().Position(), {0, 0, 0});
  controller->ResetLocalPosition();
  ExpectNear(Child().Position(), {10, 0, 0});
}

TEST_F(TransfomControllerTest, TurnsInWorldOrParentSpaceAndLeavesThePositionAlone) {
  FirstFrame();
  const Vector3 position = Child().Position();

  controller->RotateTo({0, 90, 0});
  ExpectNear(Child().Rotation() * Vector3(0, 0, 1), {1, 0, 0});  // a quarter turn right
  ExpectNear(Child().Position(), position);

  controller->RotateToLocal({0, 90, 0});
  // The parent's 90 degrees and the local 90 make 180, so forward points backwards.
  ExpectNear(Child().Rotation() * Vector3(0, 0, 1), {0, 0, -1});  // a quarter more than the parent
  ExpectNear(Child().Position(), position);

  controller->ResetRotation();
  ExpectSameRotation(Child().Rotation(), engine::QuaternionIdentity());
  controller->ResetLocalRotation();
  ExpectSameRotation(Child().LocalRotation(), engine::QuaternionIdentity());
  ExpectSameRotation(Child().Rotation(), AxisTurn(90, kUp));
}

TEST_F(TransfomControllerTest, ASetTargetIsMovedInsteadOfTheOwnTransform) {
  engine::GameObject& other = Create("other");
  other.transform().SetPosition({7, 7, 7});
  // Set before the first frame, so the controller keeps this target and records its position, (7,
  // 7, 7), as the start.
  controller->target = &other.transform();
  FirstFrame();

  controller->MoveTo({0, 0, 0});
  controller->ResetStartPosition();
  ExpectNear(other.transform().Position(), {7, 7, 7});
  ExpectNear(Child().Position(), {13, 2, -1});
}

}  // namespace
}  // namespace kit_test

#pragma once
// Shows its object's box collider as a solid box in the gizmo view (the debug
// overlay, an authoring tool's view), following the object's position,
// rotation and scale. Draws nothing in a run without gizmos.
//
// With OnSelectedOnly the box shows only while the object is selected (the
// gizmo system's selected pass); without it, only in the all-objects pass. An
// object without a box collider shows nothing.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"
#include "platform/physics/collider.h"

class BoxColliderGizmo : public engine::Component {
 public:
  // The collider shown; when empty at validation, the one on this object.
  engine::Handle<engine::BoxCollider> boxCollider;
  engine::Color color{0, 0, 0, 0};  // transparent until set
  bool OnSelectedOnly = false;

  void OnValidate() override;
  void OnDrawGizmos() override;
  void OnDrawGizmosSelected() override;
  void DeclareMembers(engine::MemberTable& table) const override;

 private:
  void Draw();
};

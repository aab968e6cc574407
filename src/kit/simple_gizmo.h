#pragma once
// A solid box of a set size at its object's origin in the gizmo view (the
// debug overlay, an authoring tool's view), in the object's space: it follows
// the object's position, rotation and scale. Drawn in the all-objects pass.
// A colour never set is fully transparent, so the box is there but invisible.

#include "platform/core/component.h"
#include "platform/math/math.h"

class SimpleGizmo : public engine::Component {
 public:
  engine::Color color{0, 0, 0, 0};
  engine::Vector3 size{1, 1, 1};  // edge lengths, the object's local units

  void OnDrawGizmos() override;
  void DeclareMembers(engine::MemberTable& table) const override;
};

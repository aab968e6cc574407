/*
 * Draws one coloured box and lists its colour and size in the member table.
 */
#include "kit/simple_gizmo.h"

#include "platform/core/member_table.h"
#include "platform/core/transform.h"
#include "platform/render/gizmos.h"

void SimpleGizmo::OnDrawGizmos() {
  engine::Gizmos& gizmos = engine::Gizmos::Of(engine());
  // The matrix carries the object's scale: size 1 under scale 2 spans 2 world units.
  gizmos.matrix = transform().LocalToWorldMatrix();
  gizmos.color = color;
  gizmos.DrawCube(engine::Vector3Zero, size);
}

void SimpleGizmo::DeclareMembers(engine::MemberTable& table) const {
  table.Field<&SimpleGizmo::color>("color").Field<&SimpleGizmo::size>("size");
}

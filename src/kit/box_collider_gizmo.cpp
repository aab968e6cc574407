/*
 * Both draw passes end in Draw, and OnSelectedOnly lets just one of them through, so a selected
 * object's box is not drawn twice.
 */
#include "kit/box_collider_gizmo.h"

#include "platform/core/game_object.h"
#include "platform/core/member_table.h"
#include "platform/render/gizmos.h"

void BoxColliderGizmo::OnValidate() {
  if (!boxCollider) boxCollider = gameObject().GetComponent<engine::BoxCollider>();
}

void BoxColliderGizmo::OnDrawGizmos() {
  if (!OnSelectedOnly) Draw();
}

void BoxColliderGizmo::OnDrawGizmosSelected() {
  if (OnSelectedOnly) Draw();
}

void BoxColliderGizmo::Draw() {
  const engine::BoxCollider* box = boxCollider.Get();
  if (!box) return;
  engine::Gizmos& gizmos = engine::Gizmos::Of(engine());
  // The collider's centre and size are in local units; this matrix carries them into the world, so
  // it is set before the cube is drawn.
  gizmos.matrix = transform().LocalToWorldMatrix();
  gizmos.color = color;
  gizmos.DrawCube(box->center, box->size);
}

void BoxColliderGizmo::DeclareMembers(engine::MemberTable& table) const {
  table.Field<&BoxColliderGizmo::boxCollider>("boxCollider")
      .Field<&BoxColliderGizmo::color>("color")
      .Field<&BoxColliderGizmo::OnSelectedOnly>("OnSelectedOnly");
}

/*
 * Makes one box object with its collider, plus a drawn child when the colour asks for it, and
 * hands back the collider's object.
 */
#include "scene/elements/static_box.h"

#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

engine::GameObject& StaticBox(engine::GameObject& parent, std::string_view name, int layer,
                              engine::Vector3 centre, engine::Vector3 size, engine::Color colour) {
  engine::GameObject& box = parent.CreateChild(name);
  box.SetLayer(layer);
  box.transform().SetLocalPosition(centre);
  box.AddComponent<engine::BoxCollider>().size = size;
  // LongBox passes alpha 0 for its cut pieces, since one mesh already shows the whole length.
  if (colour.a > 0) {
    engine::GameObject& mesh = box.CreateChild("Mesh");
    mesh.transform().SetLocalScale(size);
    mesh.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, colour);
  }
  return box;
}

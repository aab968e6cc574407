#pragma once
// Draws one primitive mesh with the renderer's own material. Headless runs
// keep the data only; the GL backend draws every enabled renderer on an
// active object (the render world lists them).

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad };

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(PrimitiveMesh shape, Color color = {1, 1, 1, 1}) : mesh(shape) {
    material.color = color;
  }
  ~MeshRenderer() override;

  PrimitiveMesh mesh = PrimitiveMesh::Box;  // unit size, centred on the object's origin
  Material material;                        // this renderer's own instance
  bool castShadows = false;                 // a blob shadow on the ground below

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderWorld::Membership membership_;
};

}  // namespace engine

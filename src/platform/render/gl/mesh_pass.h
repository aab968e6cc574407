#pragma once
// Draws the render world's mesh renderers (every enabled MeshRenderer on an active object), lit
// by the directional light, opaque ones first with depth writes, then those whose material alpha
// is below 1 blended far to near; and the blob shadows under the renderers that cast shadows.
//
// A blob shadow is a soft dark disc on the first non-trigger collider straight below the
// object's origin (a downward physics ray, which skips the collider the origin is inside), lying
// on that surface, somewhat wider than the object's footprint, darkest in the middle and fading
// out with height. No ground below: no shadow.

#include <vector>

#include "platform/core/result.h"
#include "platform/render/gl/batch_vertex.h"
#include "platform/render/gl/frame_view.h"
#include "platform/render/gl/gl_buffers.h"
#include "platform/render/gl/material_uniforms.h"
#include "platform/render/gl/shader_program.h"
#include "platform/render/mesh_renderer.h"

namespace engine {
class Engine;
class RenderWorld;
}  // namespace engine

namespace engine::gl {

class MeshPass {
 public:
  static constexpr int kMeshCount = 6;  // the PrimitiveMesh values

  MeshPass() = default;
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  // Fails when a shader does not build, with the reason.
  Status Init();
  const GpuMesh& Mesh(PrimitiveMesh shape) const { return meshes_[static_cast<int>(shape)]; }

  // Sorts this frame's renderers from the render world; call first.
  void Collect(const RenderWorld& world, const FrameView& view);
  // Depth test and writes on, blending off, back faces culled.
  void DrawOpaque(const FrameView& view);
  // Blending on, depth writes off.
  void DrawTransparent(const FrameView& view);
  // Appends the shadow discs (triangles) of the collected casters.
  void AppendShadows(Engine& engine, Vector2 whiteUv, std::vector<BatchVertex>& out) const;

 private:
  void DrawOne(const MeshRenderer& renderer, const FrameView& view);

  ShaderProgram program_;
  MaterialUniforms properties_;
  GLint model_ = -1;
  GLint normalMatrix_ = -1;
  GLint viewProjection_ = -1;
  GLint color_ = -1;
  GLint toLight_ = -1;
  GLint ambient_ = -1;
  GpuMesh meshes_[kMeshCount];
  GLuint vertexArrays_[kMeshCount] = {};

  struct Transparent {
    float depth;   // along the camera's forward axis
    size_t order;  // creation order, for ties
    MeshRenderer* renderer;
  };

  std::vector<MeshRenderer*> opaque_;
  std::vector<Transparent> transparent_;
  std::vector<MeshRenderer*> casters_;
};

}  // namespace engine::gl

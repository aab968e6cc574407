#pragma once
// Draws the live particles of the render world's particle systems (every enabled ParticleSystem on
// an active object), one instanced draw per render mode: billboards as squares of the particle's
// size facing the camera (unlit), cubes as boxes of that edge lit like meshes. Both blend by the particle
// colour's alpha; cubes write depth, billboards do not (they are drawn after everything opaque).

#include <vector>

#include "platform/core/result.h"
#include "platform/render/gl/frame_view.h"
#include "platform/render/gl/gl_buffers.h"
#include "platform/render/gl/shader_program.h"

namespace engine {
class RenderWorld;
}  // namespace engine

namespace engine::gl {

class ParticlePass {
 public:
  ParticlePass() = default;
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  // The quad and the box of the mesh pass give the particles their shape.
  // Fails when the shader does not build, with the reason.
  Status Init(const GpuMesh& quad, const GpuMesh& box);
  // Expects depth testing and blending on; leaves depth writes on.
  void Draw(const RenderWorld& world, const FrameView& view);

 private:
  struct Instance {
    Vector4 centerSize;  // world position, edge length
    Color color;
  };

  void DrawInstances(std::vector<Instance>& instances, GLuint vertexArray, GLsizei indexCount, bool billboard,
                     StreamBuffer& buffer);

  ShaderProgram program_;
  GLint viewProjection_ = -1;
  GLint cameraRight_ = -1;
  GLint cameraUp_ = -1;
  GLint billboard_ = -1;
  GLint toLight_ = -1;
  GLint ambient_ = -1;
  GLuint quadArray_ = 0;
  GLuint cubeArray_ = 0;
  GLsizei quadIndices_ = 0;
  GLsizei cubeIndices_ = 0;
  StreamBuffer quadInstances_;
  StreamBuffer cubeInstances_;

  std::vector<Instance> billboards_;
  std::vector<Instance> cubes_;
};

}  // namespace engine::gl

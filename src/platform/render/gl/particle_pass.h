#pragma once
// Draws the live particles of every enabled ParticleSystem on an active object, one instanced
// draw per render mode: billboards as squares of the particle's size facing the camera (unlit),
// cubes as boxes of that edge lit like meshes. Both blend by the particle colour's alpha; cubes
// write depth, billboards do not (they are drawn after everything opaque).

#include <string>
#include <vector>

#include "platform/render/gl/frame_view.h"
#include "platform/render/gl/gl_buffers.h"
#include "platform/render/gl/shader_program.h"

namespace engine {
class Engine;
class ParticleSystem;
}  // namespace engine

namespace engine::gl {

class ParticlePass {
 public:
  ParticlePass() = default;
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  // The quad and the box of the mesh pass give the particles their shape.
  bool Init(const GpuMesh& quad, const GpuMesh& box, std::string& error);
  // Expects depth testing and blending on; leaves depth writes on.
  void Draw(Engine& engine, const FrameView& view);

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

  std::vector<ParticleSystem*> systems_;
  std::vector<Instance> billboards_;
  std::vector<Instance> cubes_;
};

}  // namespace engine::gl

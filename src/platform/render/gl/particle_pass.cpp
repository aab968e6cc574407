#include "platform/render/gl/particle_pass.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/particle_system.h"
#include "platform/render/render_world.h"

namespace engine::gl {
namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aCenterSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform bool uBillboard;
uniform vec3 uToLight;
uniform float uAmbient;
out vec4 vColor;
void main() {
  vec3 offset = uBillboard ? uCameraRight * aPosition.x + uCameraUp * aPosition.y : aPosition;
  gl_Position = uViewProjection * vec4(aCenterSize.xyz + offset * aCenterSize.w, 1.0);
  float light = uBillboard ? 1.0 : uAmbient + (1.0 - uAmbient) * max(dot(aNormal, uToLight), 0.0);
  vColor = vec4(aColor.rgb * light, aColor.a);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

GLuint MakeArray(const GpuMesh& mesh, StreamBuffer& instances) {
  GLuint array = 0;
  glGenVertexArrays(1, &array);
  glBindVertexArray(array);
  mesh.BindAttributes();
  instances.Bind();
  const auto stride = static_cast<GLsizei>(sizeof(Vector4) + sizeof(Color));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(Vector4)));
  glVertexAttribDivisor(3, 1);
  glBindVertexArray(0);
  return array;
}

}  // namespace

ParticlePass::~ParticlePass() {
  const GLuint arrays[] = {quadArray_, cubeArray_};
  if (quadArray_) glDeleteVertexArrays(2, arrays);
}

Status ParticlePass::Init(const GpuMesh& quad, const GpuMesh& box) {
  static_assert(sizeof(Instance) == sizeof(Vector4) + sizeof(Color), "instances are packed for GL");
  if (Status built = program_.Build("particles", kVertexShader, kFragmentShader); !built) return built;
  viewProjection_ = program_.Uniform("uViewProjection");
  cameraRight_ = program_.Uniform("uCameraRight");
  cameraUp_ = program_.Uniform("uCameraUp");
  billboard_ = program_.Uniform("uBillboard");
  toLight_ = program_.Uniform("uToLight");
  ambient_ = program_.Uniform("uAmbient");
  quadArray_ = MakeArray(quad, quadInstances_);
  cubeArray_ = MakeArray(box, cubeInstances_);
  quadIndices_ = quad.IndexCount();
  cubeIndices_ = box.IndexCount();
  return Status::Ok();
}

void ParticlePass::Draw(const RenderWorld& world, const FrameView& view) {
  billboards_.clear();
  cubes_.clear();
  for (const ParticleSystem* system : world.ParticleSystems()) {
    if (system->IsDestroyed()) continue;
    std::vector<Instance>& into = system->renderMode == ParticleRenderMode::Cube ? cubes_ : billboards_;
    for (const Particle& p : system->Particles())
      into.push_back({Vector4(system->WorldPosition(p), p.size), p.color});
  }
  if (billboards_.empty() && cubes_.empty()) return;

  program_.Use();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3f(cameraRight_, view.cameraRight.x, view.cameraRight.y, view.cameraRight.z);
  glUniform3f(cameraUp_, view.cameraUp.x, view.cameraUp.y, view.cameraUp.z);
  glUniform3f(toLight_, kToLight.x, kToLight.y, kToLight.z);
  glUniform1f(ambient_, kAmbient);
  glDepthMask(GL_TRUE);
  DrawInstances(cubes_, cubeArray_, cubeIndices_, false, cubeInstances_);
  glDepthMask(GL_FALSE);
  DrawInstances(billboards_, quadArray_, quadIndices_, true, quadInstances_);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void ParticlePass::DrawInstances(std::vector<Instance>& instances, GLuint vertexArray, GLsizei indexCount,
                                 bool billboard, StreamBuffer& buffer) {
  if (instances.empty()) return;
  glUniform1i(billboard_, billboard ? 1 : 0);
  glBindVertexArray(vertexArray);
  buffer.Fill(instances.data(), instances.size() * sizeof(Instance));
  // A camera-facing square has no back to cull; the boxes keep the usual culling.
  if (billboard) glDisable(GL_CULL_FACE);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(instances.size()));
  if (billboard) glEnable(GL_CULL_FACE);
}

}  // namespace engine::gl

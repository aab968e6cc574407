/*
 * Draws particles as instances of two shared meshes, a quad and a box. Init records, for each
 * mesh, a vertex array that joins the mesh's attributes to a stream buffer of per-instance data.
 * Each frame Draw culls the particles against the view, splits the rest into two lists by render
 * mode, and passes each list to DrawInstances for upload and one draw call. One program serves
 * both kinds, switched by a uniform. The layout of Instance, the attribute pointers in MakeArray
 * and shader locations 2 and 3 must change together.
 */
#include "platform/render/gl/particle_pass.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/particle_system.h"
#include "platform/render/render_world.h"

namespace engine::gl {
namespace {

// Has no version line because ShaderProgram::Build puts one in front. The mesh has edge 1, so
// scaling the offset by aCenterSize.w gives an edge of that length; a billboard spreads its x and
// y along the camera's axes. Light scales only rgb, never alpha: with an ambient of 0.2 and a dot
// product of 0.5 it is 0.2 + 0.8 * 0.5 = 0.6, and a face turned away keeps 0.2.
constexpr const char* kVertexShader = R"(layout(location = 0) in vec3 aPosition;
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

constexpr const char* kFragmentShader = R"(in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// The six planes of a view-projection's clip volume, each normalised so that a point's signed
// distance is dot(plane.xyz, p) + plane.w, positive inside.
class ViewFrustum {
 public:
  // The matrix is indexed column first, so each row is gathered across four columns. Clip space
  // keeps -w <= x <= w, and likewise y and z, so row3 + row0 is the left plane and row3 - row0 the
  // right. For an identity matrix the left plane is (1, 0, 0, 1): distance 0 at x = -1 and 1 at
  // the origin. A plane with no direction becomes (0, 0, 0, 1), which rejects nothing.
  explicit ViewFrustum(const Matrix4& m) {
    const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const Vector4 planes[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (int i = 0; i < 6; ++i) {
      const float length = glm::length(Vector3(planes[i]));
      planes_[i] = length > 0 ? planes[i] / length : Vector4(0, 0, 0, 1);
    }
  }
  // True only if the sphere lies wholly behind one plane. A sphere just past a corner can be
  // outside without being behind a single plane; it returns false and is merely drawn for nothing.
  bool SphereOutside(Vector3 centre, float radius) const {
    for (const Vector4& plane : planes_) {
      if (glm::dot(Vector3(plane), centre) + plane.w < -radius) return true;
    }
    return false;
  }

 private:
  Vector4 planes_[6];
};

// A vertex array records the buffer bound at each glVertexAttribPointer call, so the instance
// buffer is bound after the mesh attributes and before the pointers for 2 and 3.
GLuint MakeArray(const GpuMesh& mesh, StreamBuffer& instances) {
  GLuint array = 0;
  glGenVertexArrays(1, &array);
  glBindVertexArray(array);
  mesh.BindAttributes();
  instances.Bind();
  const auto stride = static_cast<GLsizei>(sizeof(Vector4) + sizeof(Color));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  // A divisor of 1 advances the attribute once per instance; the default of 0 would step it per
  // vertex.
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(Vector4)));
  glVertexAttribDivisor(3, 1);
  glBindVertexArray(0);
  return array;
}

}  // namespace

// Init makes both arrays together, so one handle tells for both; it is 0 if Init failed or never
// ran.
ParticlePass::~ParticlePass() {
  const GLuint arrays[] = {quadArray_, cubeArray_};
  if (quadArray_) glDeleteVertexArrays(2, arrays);
}

Status ParticlePass::Init(const GpuMesh& quad, const GpuMesh& box) {
  // Padding inside Instance would shift every element after the first away from the stride set in
  // MakeArray.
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
  // Clearing keeps the capacity, so the lists stop allocating once they have grown to a typical
  // frame.
  billboards_.clear();
  cubes_.clear();
  // Particles wholly outside the view are left out here: a scattering of thousands (scenery) would
  // otherwise cost the vertex work of every one of them each frame.
  const ViewFrustum frustum(view.viewProjection);
  for (const ParticleSystem* system : world.ParticleSystems()) {
    if (system->IsDestroyed()) continue;
    std::vector<Instance>& into = system->renderMode == ParticleRenderMode::Cube ? cubes_ : billboards_;
    for (const Particle& p : system->Particles()) {
      // A cube of size 2 gets radius 1.7322, just above its half diagonal of 1.7321, so rounding
      // does not cull a visible corner.
      const Vector3 at = system->WorldPosition(p);
      // Half the diagonal of a cube of edge `size` encloses the cube and the square alike.
      if (frustum.SphereOutside(at, p.size * 0.8661f)) continue;
      into.push_back({Vector4(at, p.size), p.color});
    }
  }
  if (billboards_.empty() && cubes_.empty()) return;

  program_.Use();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3f(cameraRight_, view.cameraRight.x, view.cameraRight.y, view.cameraRight.z);
  glUniform3f(cameraUp_, view.cameraUp.x, view.cameraUp.y, view.cameraUp.z);
  glUniform3f(toLight_, kToLight.x, kToLight.y, kToLight.z);
  glUniform1f(ambient_, kAmbient);
  // Cubes go first and write depth, so the billboards drawn next are hidden where a cube is in
  // front of them.
  glDepthMask(GL_TRUE);
  DrawInstances(cubes_, cubeArray_, cubeIndices_, false, cubeInstances_);
  glDepthMask(GL_FALSE);
  DrawInstances(billboards_, quadArray_, quadIndices_, true, quadInstances_);
  // Restored because the depth mask also governs glClear: left off, the next depth clear would do
  // nothing.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Expects the program in use with its shared uniforms set. An empty list returns before touching
// any state.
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
  // Switched on unconditionally, so culling is expected to be on when Draw is called.
  if (billboard) glEnable(GL_CULL_FACE);
}

}  // namespace engine::gl

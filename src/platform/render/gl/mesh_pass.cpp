#include "platform/render/gl/mesh_pass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/render_world.h"

namespace engine::gl {
namespace {

constexpr const char* kVertexShader = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vNormal;
void main() {
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
  vNormal = uNormalMatrix * aNormal;
}
)";

constexpr const char* kFragmentShader = R"(in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform float uAmbient;
// Material property: how far the surface glows towards white (a pad's flash), 0 to 1.
uniform float _Flash;
out vec4 fragColor;
void main() {
  float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
  vec3 lit = uColor.rgb * (uAmbient + (1.0 - uAmbient) * diffuse);
  fragColor = vec4(mix(lit, vec3(1.0), clamp(_Flash, 0.0, 1.0)), uColor.a);
}
)";

constexpr float kShadowReach = 50;      // how far below an object the ground may be
constexpr float kShadowFadeHeight = 8;  // height at which the shadow has faded out
constexpr float kShadowAlpha = 0.45f;   // darkness under an object standing on the ground
constexpr float kShadowLift = 0.01f;    // above the surface, against depth fighting
constexpr int kShadowSegments = 20;
// The disc reaches past the footprint: it fades to nothing at its rim, and an object standing on
// the ground would otherwise hide all of it.
constexpr float kShadowSpread = 1.5f;
constexpr float kShadowCore = 0.55f;  // share of the radius that is evenly dark

// The normals' matrix: the cofactors of the model's 3 x 3 part (its inverse transpose times its
// determinant), which stays finite for a flattening scale where the inverse does not. A mirrored
// model flips it so normals still point out.
glm::mat3 NormalMatrix(const Matrix4& model) {
  const glm::mat3 m(model);
  glm::mat3 cofactors(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
  return glm::determinant(m) < 0 ? -cofactors : cofactors;
}

}  // namespace

MeshPass::~MeshPass() {
  if (vertexArrays_[0]) glDeleteVertexArrays(kMeshCount, vertexArrays_);
}

Status MeshPass::Init() {
  if (Status built = program_.Build("mesh", kVertexShader, kFragmentShader); !built) return built;
  model_ = program_.Uniform("uModel");
  normalMatrix_ = program_.Uniform("uNormalMatrix");
  viewProjection_ = program_.Uniform("uViewProjection");
  color_ = program_.Uniform("uColor");
  toLight_ = program_.Uniform("uToLight");
  ambient_ = program_.Uniform("uAmbient");
  properties_.Collect(program_.Id());
  glGenVertexArrays(kMeshCount, vertexArrays_);
  for (int i = 0; i < kMeshCount; ++i) {
    meshes_[i].Upload(BuildPrimitiveMesh(static_cast<PrimitiveMesh>(i)));
    glBindVertexArray(vertexArrays_[i]);
    meshes_[i].BindAttributes();
  }
  glBindVertexArray(0);
  return Status::Ok();
}

void MeshPass::Collect(const RenderWorld& world, const FrameView& view) {
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  for (MeshRenderer* renderer : world.MeshRenderers()) {
    // Listed means enabled on an active object; one marked for destruction is gone from view.
    if (renderer->IsDestroyed()) continue;
    if (renderer->castShadows) casters_.push_back(renderer);
    if (renderer->material.color.a < 1) {
      const float depth =
          glm::dot(renderer->transform().Position() - view.cameraPosition, view.cameraForward);
      transparent_.push_back({depth, transparent_.size(), renderer});
    } else {
      opaque_.push_back(renderer);
    }
  }
  // Far to near; ties keep creation order, so equal depths do not flicker between frames. (In place:
  // std::stable_sort would take a buffer every frame.)
  std::sort(transparent_.begin(), transparent_.end(), [](const Transparent& a, const Transparent& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
}

void MeshPass::DrawOne(const MeshRenderer& renderer, const FrameView&) {
  const Matrix4& model = renderer.transform().LocalToWorldMatrix();
  const glm::mat3 normals = NormalMatrix(model);
  // A mirrored object turns its triangles' winding round on screen.
  glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
  glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normals));
  const Color& c = renderer.material.color;
  glUniform4f(color_, c.r, c.g, c.b, c.a);
  properties_.Apply(renderer.material);
  const int mesh = static_cast<int>(renderer.mesh);
  glBindVertexArray(vertexArrays_[mesh]);
  glDrawElements(GL_TRIANGLES, meshes_[mesh].IndexCount(), GL_UNSIGNED_INT, nullptr);
}

void MeshPass::DrawOpaque(const FrameView& view) {
  program_.Use();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3f(toLight_, kToLight.x, kToLight.y, kToLight.z);
  glUniform1f(ambient_, kAmbient);
  for (const MeshRenderer* renderer : opaque_)
    DrawOne(*renderer, view);
  glFrontFace(GL_CW);
  glBindVertexArray(0);
}

void MeshPass::DrawTransparent(const FrameView& view) {
  if (transparent_.empty()) return;
  program_.Use();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3f(toLight_, kToLight.x, kToLight.y, kToLight.z);
  glUniform1f(ambient_, kAmbient);
  for (const Transparent& entry : transparent_)
    DrawOne(*entry.renderer, view);
  glFrontFace(GL_CW);
  glBindVertexArray(0);
}

void MeshPass::AppendShadows(Engine& engine, Vector2 whiteUv, std::vector<BatchVertex>& out) const {
  for (const MeshRenderer* caster : casters_) {
    const Transform& t = caster->transform();
    RaycastHit hit;
    if (!Raycast(engine, t.Position(), Vector3Down, kShadowReach, &hit, LayerMask::All(), false)) continue;
    const float height = hit.distance;
    const float alpha = kShadowAlpha * Clamp01(1.0f - height / kShadowFadeHeight) * caster->material.color.a;
    if (alpha <= 0) continue;
    const Vector3 scale = t.LossyScale();
    const float radius = kShadowSpread * 0.5f * std::max(std::abs(scale.x), std::abs(scale.z));
    // Two directions across the surface.
    const Vector3 n = hit.normal;
    const Vector3 across = Normalized(glm::cross(n, std::abs(n.x) < 0.9f ? Vector3Right : Vector3Forward));
    const Vector3 along = glm::cross(n, across);
    const Vector3 centre = hit.point + n * kShadowLift;
    const BatchVertex middle{centre, whiteUv, Color{0, 0, 0, alpha}};
    // Evenly dark out to the core's edge, then fading to nothing at the rim.
    const auto ring = [&](int k, float reach, float a) {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / kShadowSegments;
      return BatchVertex{centre + (across * std::cos(angle) + along * std::sin(angle)) * (radius * reach),
                         whiteUv, Color{0, 0, 0, a}};
    };
    for (int k = 0; k < kShadowSegments; ++k) {
      const BatchVertex core0 = ring(k, kShadowCore, alpha);
      const BatchVertex core1 = ring(k + 1, kShadowCore, alpha);
      const BatchVertex rim0 = ring(k, 1, 0);
      const BatchVertex rim1 = ring(k + 1, 1, 0);
      out.insert(out.end(), {middle, core0, core1, core0, rim0, rim1, core0, rim1, core1});
    }
  }
}

}  // namespace engine::gl

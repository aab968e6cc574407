/*
 * Draws one list of coloured, textured vertices from a single upload, cut into ranges that may use
 * different shaders. Init must succeed once, with a GL context current, before Draw. Callers
 * append through Vertices, then Draw fills the stream buffer, walks the runs and empties the list,
 * so run indices count from the start of the current batch.
 */
#include "platform/render/gl/batch_renderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {
namespace {

constexpr const char* kVertexShader = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

constexpr const char* kPlainFragmentShader = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uAtlas, vUv);
}
)";

// Coverage is the alpha: the fade darkens the whole screen evenly, with no edge to sweep across.
constexpr const char* kFadeFragmentShader = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform float _Progress;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uAtlas, vUv);
  fragColor = vec4(c.rgb, c.a * clamp(_Progress, 0.0, 1.0));
}
)";

}  // namespace

BatchShader BatchShaderFor(std::string_view material) {
  return material == "fade" ? BatchShader::Fade : BatchShader::Plain;
}

BatchRenderer::~BatchRenderer() {
  // Still 0 when Init never ran or stopped at a shader that did not build.
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

// Looks the uniform locations up once, after the build, so Draw need not query them by name.
Status BatchRenderer::Build(Program& p, const char* name, const char* fragmentSource) {
  if (Status built = p.program.Build(name, kVertexShader, fragmentSource); !built) return built;
  p.viewProjection = p.program.Uniform("uViewProjection");
  p.atlas = p.program.Uniform("uAtlas");
  p.properties.Collect(p.program.Id());
  return Status::Ok();
}

Status BatchRenderer::Init() {
  if (Status built = Build(plain_, "batch", kPlainFragmentShader); !built) return built;
  if (Status built = Build(fade_, "fade", kFadeFragmentShader); !built) return built;
  glGenVertexArrays(1, &vertexArray_);
  // The attribute calls below record the buffer bound at that moment, so both the vertex array and
  // the buffer are bound first.
  glBindVertexArray(vertexArray_);
  buffer_.Bind();
  const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, color)));
  glBindVertexArray(0);
  return Status::Ok();
}

void BatchRenderer::Draw(GLenum mode, const Matrix4& viewProjection, GLuint texture) {
  const BatchRun all{0, vertices_.size(), BatchShader::Plain, nullptr};
  Draw(mode, viewProjection, texture, std::span<const BatchRun>(&all, 1));
}

void BatchRenderer::Draw(GLenum mode, const Matrix4& viewProjection, GLuint texture,
                         std::span<const BatchRun> runs) {
  if (vertices_.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(vertexArray_);
  // The vertex array keeps the buffer's name, so refilling it needs no new attribute setup.
  buffer_.Fill(vertices_.data(), vertices_.size() * sizeof(BatchVertex));
  static const Material kNoProperties;
  // Starts null on each call, so the first run drawn always uploads this call's matrix, even if
  // its program was used last time.
  const Program* current = nullptr;
  for (const BatchRun& run : runs) {
    // Skipping starts past the end also keeps the subtraction below from wrapping. With 12
    // vertices, a run of 10 from 6 draws 6.
    if (run.count == 0 || run.first >= vertices_.size()) continue;
    const Program& p = Of(run.shader);
    if (&p != current) {
      p.program.Use();
      glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
      glUniform1i(p.atlas, 0);
      current = &p;
    }
    // Runs without properties are applied too: uniform values stay in a program, so a fade run
    // would otherwise inherit the previous one's progress.
    p.properties.Apply(run.properties ? *run.properties : kNoProperties);
    const size_t count = std::min(run.count, vertices_.size() - run.first);
    glDrawArrays(mode, static_cast<GLint>(run.first), static_cast<GLsizei>(count));
  }
  glBindVertexArray(0);
  vertices_.clear();
}

}  // namespace engine::gl

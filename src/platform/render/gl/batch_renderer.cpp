#include "platform/render/gl/batch_renderer.h"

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

constexpr const char* kFragmentShader = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uAtlas, vUv);
}
)";

}  // namespace

BatchRenderer::~BatchRenderer() {
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

Status BatchRenderer::Init() {
  if (Status built = program_.Build("batch", kVertexShader, kFragmentShader); !built) return built;
  viewProjection_ = program_.Uniform("uViewProjection");
  atlas_ = program_.Uniform("uAtlas");
  glGenVertexArrays(1, &vertexArray_);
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
  if (vertices_.empty()) return;
  program_.Use();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(atlas_, 0);
  glBindVertexArray(vertexArray_);
  // The vertex array keeps the buffer's name, so refilling it needs no new attribute setup.
  buffer_.Fill(vertices_.data(), vertices_.size() * sizeof(BatchVertex));
  glDrawArrays(mode, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  vertices_.clear();
}

}  // namespace engine::gl

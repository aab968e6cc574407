#pragma once
// Draws unlit batches of BatchVertex: coloured triangles or lines, each fragment the vertex
// colour times the sheet texture's texel (white, with the glyphs' coverage as alpha, in the font's
// part and the white block; the picture in a sprite's region; see SpriteSheet). Blending,
// depth and culling state are the caller's; the batch sets only its program, vertex array and
// texture.

#include <vector>

#include "platform/core/result.h"
#include "platform/math/math.h"
#include "platform/render/gl/batch_vertex.h"
#include "platform/render/gl/gl_buffers.h"
#include "platform/render/gl/shader_program.h"

namespace engine::gl {

class BatchRenderer {
 public:
  BatchRenderer() = default;
  ~BatchRenderer();
  BatchRenderer(const BatchRenderer&) = delete;
  BatchRenderer& operator=(const BatchRenderer&) = delete;

  // Fails when the batch shader does not build, with the reason.
  Status Init();

  // Append here, then Draw.
  std::vector<BatchVertex>& Vertices() { return vertices_; }
  // Draws what was appended as GL_TRIANGLES or GL_LINES with `texture` (an RGBA texture) and
  // empties the list, keeping its capacity.
  void Draw(GLenum mode, const Matrix4& viewProjection, GLuint texture);

 private:
  ShaderProgram program_;
  GLint viewProjection_ = -1;
  GLint atlas_ = -1;
  GLuint vertexArray_ = 0;
  StreamBuffer buffer_;
  std::vector<BatchVertex> vertices_;
};

}  // namespace engine::gl

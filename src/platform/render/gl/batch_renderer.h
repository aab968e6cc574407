#pragma once
// Draws unlit batches of BatchVertex: coloured triangles or lines, each fragment the vertex
// colour times the sheet texture's texel (white, with the glyphs' coverage as alpha, in the font's
// part and the white block; the picture in a sprite's region; see SpriteSheet). Blending,
// depth and culling state are the caller's; the batch sets only its program, vertex array and
// texture.
//
// A batch can be cut into runs drawn with other shaders, for the interface's materials: an Image
// whose material names one (BatchShaderFor) is drawn with it, reading that image's own material
// properties (see MaterialUniforms: a uniform named "_Progress" reads the property "_Progress").
//
//   "fade"  the screen fade: the vertex colour and texel as in the plain batch, their alpha scaled
//           by "_Progress" clamped to [0, 1], so 0 draws nothing and 1 covers as the plain batch
//           would.

#include <span>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/math/math.h"
#include "platform/render/gl/batch_vertex.h"
#include "platform/render/gl/gl_buffers.h"
#include "platform/render/gl/material_uniforms.h"
#include "platform/render/gl/shader_program.h"
#include "platform/render/material.h"

namespace engine::gl {

enum class BatchShader { Plain, Fade };

// The shader an interface material names; Plain for the empty name and any name not listed above.
BatchShader BatchShaderFor(std::string_view material);

// Vertices [first, first + count) of the batch drawn with one shader; `properties` are the
// material values its property uniforms read (nullptr: every property reads 0).
struct BatchRun {
  size_t first = 0;
  size_t count = 0;
  BatchShader shader = BatchShader::Plain;
  const Material* properties = nullptr;
};

class BatchRenderer {
 public:
  BatchRenderer() = default;
  ~BatchRenderer();
  BatchRenderer(const BatchRenderer&) = delete;
  BatchRenderer& operator=(const BatchRenderer&) = delete;

  // Fails when a batch shader does not build, with the reason.
  Status Init();

  // Append here, then Draw.
  std::vector<BatchVertex>& Vertices() { return vertices_; }
  // Draws what was appended as GL_TRIANGLES or GL_LINES with `texture` (an RGBA texture) and
  // empties the list, keeping its capacity.
  void Draw(GLenum mode, const Matrix4& viewProjection, GLuint texture);
  // The same, run by run in order; vertices outside every run are not drawn.
  void Draw(GLenum mode, const Matrix4& viewProjection, GLuint texture, std::span<const BatchRun> runs);

 private:
  struct Program {
    ShaderProgram program;
    GLint viewProjection = -1;
    GLint atlas = -1;
    MaterialUniforms properties;
  };
  static Status Build(Program& p, const char* name, const char* fragmentSource);
  Program& Of(BatchShader shader) { return shader == BatchShader::Fade ? fade_ : plain_; }

  Program plain_;
  Program fade_;
  GLuint vertexArray_ = 0;
  StreamBuffer buffer_;
  std::vector<BatchVertex> vertices_;
};

}  // namespace engine::gl

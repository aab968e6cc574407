#pragma once
// A linked GLSL program of one vertex and one fragment shader. Needs a current GL context for
// every call, the destructor included (the backend owning it is destroyed while its context is).

#include "platform/core/result.h"
#include "platform/render/gl/gl_api.h"

namespace engine::gl {

// Whether the current context is GL ES (its version string says so), not desktop GL.
bool IsEsContext();

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; fails with the compiler's log, labelled with `name`. Sources leave out the
  // version line: it is the current context's (GLSL 3.30 core or GLSL ES 3.00).
  Status Build(const char* name, const char* vertexSource, const char* fragmentSource);

  void Use() const { glUseProgram(program_); }
  // -1 for a uniform the program does not have (GL then ignores writes to it).
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint Id() const { return program_; }

 private:
  GLuint program_ = 0;
};

}  // namespace engine::gl

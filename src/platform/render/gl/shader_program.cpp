#include "platform/render/gl/shader_program.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The length is 0 when there is no log; one zeroed char still makes data() a valid empty string.
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return log.data();
}

// The version line (and for GL ES the default precisions) that the current context's GLSL takes.
// Sources start after it, so one source serves GL 3.3 core and GL ES 3.0.
const char* Preamble() {
  return IsEsContext() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                       : "#version 330 core\n";
}

// The compiled shader, or the compiler's log.
Result<GLuint> Compile(GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  const char* parts[] = {Preamble(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    return Result<GLuint>::Fail(log);
  }
  return Result<GLuint>::Ok(shader);
}

}  // namespace

bool IsEsContext() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && std::string_view(version).starts_with("OpenGL ES");
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

Status ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
  const Result<GLuint> vertex = Compile(GL_VERTEX_SHADER, vertexSource);
  if (!vertex) return Status::Fail(std::string(name) + " vertex shader: " + vertex.error());
  const Result<GLuint> fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (!fragment) {
    glDeleteShader(*vertex);
    return Status::Fail(std::string(name) + " fragment shader: " + fragment.error());
  }
  program_ = glCreateProgram();
  glAttachShader(program_, *vertex);
  glAttachShader(program_, *fragment);
  glLinkProgram(program_);
  // The program keeps what it linked; the shader objects can go now.
  glDeleteShader(*vertex);
  glDeleteShader(*fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string linkLog = InfoLog(program_, true);
    glDeleteProgram(program_);
    program_ = 0;
    return Status::Fail(std::string(name) + " link: " + linkLog);
  }
  return Status::Ok();
}

}  // namespace engine::gl

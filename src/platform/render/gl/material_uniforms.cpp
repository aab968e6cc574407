/*
 * Lists a linked program's property uniforms once, then copies a material's values into them by
 * name.
 */
#include "platform/render/gl/material_uniforms.h"

namespace engine::gl {

void MaterialUniforms::Collect(GLuint program) {
  uniforms_.clear();
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  char name[128];
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
    if (length <= 1 || name[0] != '_') continue;
    // Vectors, matrices and samplers are left out, as Apply sets only single floats and ints.
    if (type != GL_FLOAT && type != GL_INT) continue;
    uniforms_.push_back({std::string(name, static_cast<size_t>(length)), glGetUniformLocation(program, name),
                         type == GL_INT});
  }
}

// Writes every listed uniform each time: values persist in the program, so a skipped one would
// keep the previous renderer's.
void MaterialUniforms::Apply(const Material& material) const {
  for (const Property& p : uniforms_) {
    if (p.isInt)
      glUniform1i(p.location, material.GetInt(p.name));
    else
      glUniform1f(p.location, material.GetFloat(p.name));
  }
}

}  // namespace engine::gl

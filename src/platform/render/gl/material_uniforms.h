#pragma once
// Hands a renderer's own material properties to a shader: every float or int uniform whose name
// starts with an underscore ("_Flash", "_Progress") is a material property, read from the
// renderer's Material by that name, 0 when the material does not have it. So a shader reads a
// new property by declaring it; no pass needs to know the names.
//
// Needs the program's GL context for every call.

#include <string>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/material.h"

namespace engine::gl {

class MaterialUniforms {
 public:
  // Finds the program's property uniforms; call once after linking.
  void Collect(GLuint program);
  // Sets each of them from `material`, for the next draw with the program in use.
  void Apply(const Material& material) const;

  size_t Count() const { return uniforms_.size(); }

 private:
  struct Property {
    std::string name;
    GLint location = -1;
    bool isInt = false;
  };
  std::vector<Property> uniforms_;
};

}  // namespace engine::gl

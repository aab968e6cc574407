#pragma once
// Runs named float transitions (ShaderParamFloat) of shader properties on a set of mesh
// renderers' own materials, so a scene binding can flash a pad or pulse a glow without code.
//
// StartTransition(name) starts the first configured record of that name (exact match; an unknown
// name does nothing) from its initialValue, and enables the animator; each frame every running
// record steps by the frame time and writes its value to every renderer; a record that reaches
// its final value stops, and the animator disables itself in the first frame nothing runs.
// Without renderers set, it takes every mesh renderer on its object and below at start.
// shaderParams must not be resized after start: the running lists point into it.

#include <string_view>
#include <vector>

#include "kit/shader_param.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/mesh_renderer.h"

namespace Velmora {

class ShaderAnimator : public engine::Component {
 public:
  std::vector<ShaderParamFloat> shaderParams;
  std::vector<engine::Handle<engine::MeshRenderer>> meshes;
  std::vector<ShaderParamFloat*> paramsEnabled;
  std::vector<ShaderParamFloat*> paramDisabled;

  void StartTransition(std::string_view paramName);
  void AddRenderer(engine::MeshRenderer& renderer);

  void Start() override;
  void Update() override;
};

}  // namespace Velmora

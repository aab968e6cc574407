#include "kit/shader_animator.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace Velmora {

void ShaderAnimator::Start() {
  paramDisabled.clear();
  for (ShaderParamFloat& record : shaderParams)
    paramDisabled.push_back(&record);
  if (meshes.empty()) {
    for (engine::MeshRenderer* renderer : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
      meshes.emplace_back(renderer);
  }
}

void ShaderAnimator::StartTransition(std::string_view paramName) {
  for (ShaderParamFloat* record : paramDisabled) {
    if (record->param != paramName) continue;
    // Each start replays the transition from its initial value: a flash bound to every launch
    // would otherwise finish at once from the second launch on, its value already final.
    record->Start();
    if (std::find(paramsEnabled.begin(), paramsEnabled.end(), record) == paramsEnabled.end())
      paramsEnabled.push_back(record);
    SetEnabled(true);
    return;
  }
}

void ShaderAnimator::AddRenderer(engine::MeshRenderer& renderer) {
  meshes.emplace_back(&renderer);
}

void ShaderAnimator::Update() {
  if (paramsEnabled.empty()) {
    SetEnabled(false);
    return;
  }
  const float step = engine().GetTime().deltaTime;
  for (size_t i = paramsEnabled.size(); i-- > 0;) {
    ShaderParamFloat* record = paramsEnabled[i];
    record->Update(step);
    for (size_t m = meshes.size(); m-- > 0;) {
      if (engine::MeshRenderer* renderer = meshes[m].Get())
        renderer->material.SetFloat(record->param, record->CurrentValue());
    }
    if (record->IsCompleted()) {
      paramsEnabled.erase(paramsEnabled.begin() + static_cast<std::ptrdiff_t>(i));
      // Still listed as startable (it never left); listing it twice would only grow the list.
      if (std::find(paramDisabled.begin(), paramDisabled.end(), record) == paramDisabled.end())
        paramDisabled.push_back(record);
    }
  }
}

}  // namespace Velmora

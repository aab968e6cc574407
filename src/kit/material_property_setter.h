#pragma once
// Write one named property of one mesh renderer's own material from a scene binding (a float or
// an integer channel). Without a renderer they do nothing.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/mesh_renderer.h"

class MaterialFloatPropertySetter : public engine::Component {
 public:
  std::string propertyName;
  engine::Handle<engine::MeshRenderer> renderer;

  void SetFloat(float value);
};

class MaterialIntPropertySetter : public engine::Component {
 public:
  std::string propertyName;
  engine::Handle<engine::MeshRenderer> renderer;

  void SetInt(int value);
};

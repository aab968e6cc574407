/*
 * The handle is resolved on each call, so a renderer destroyed in the meantime is passed over
 * quietly.
 */
#include "kit/material_property_setter.h"

void MaterialFloatPropertySetter::SetFloat(float value) {
  if (engine::MeshRenderer* target = renderer.Get()) target->material.SetFloat(propertyName, value);
}

void MaterialIntPropertySetter::SetInt(int value) {
  if (engine::MeshRenderer* target = renderer.Get()) target->material.SetInt(propertyName, value);
}

#pragma once
// Internal to the camera folder: the transform a reference points at, whether
// it holds a scene object or one of its components; nullptr for anything
// else or nothing.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

inline const engine::Transform* TransformOf(engine::Object* value) {
  if (auto* go = engine::ObjectAs<engine::GameObject>(value)) return &go->transform();
  if (auto* component = dynamic_cast<engine::Component*>(value)) return &component->transform();
  return nullptr;
}

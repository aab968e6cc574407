#include "kit/destroy_helper.h"

#include "platform/core/scene.h"

namespace {
constexpr const char* kDestroyMessage = "Destroy";
}

// A delayed call of a named operation, unlike a routine, keeps going while the
// object is inactive: a hidden object still goes when its time is up.
DestroyHelper::DestroyHelper() {
  RegisterMessage(kDestroyMessage, [this] { Destroy(); });
}

engine::GameObject* DestroyHelper::Target() {
  if (target.IsUnset()) target = &gameObject();
  return target.Get();
}

void DestroyHelper::Destroy() {
  if (engine::GameObject* go = Target()) scene().Destroy(*go);
}

void DestroyHelper::DestroyDelayed(float delay) {
  Invoke(kDestroyMessage, delay);
}

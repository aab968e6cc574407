/*
 * Each engine hook invokes just its own list, so listeners hear the moments in the engine's call
 * order.
 */
#include "kit/lifecycle_callbacks.h"

void LifecycleCallbacks::Awake() {
  CreatedCallback.Invoke();
}

void LifecycleCallbacks::OnEnable() {
  EnabledCallback.Invoke();
}

void LifecycleCallbacks::Start() {
  FirstFrameCallback.Invoke();
}

void LifecycleCallbacks::OnDisable() {
  DisabledCallback.Invoke();
}

void LifecycleCallbacks::OnDestroy() {
  DestroyedCallback.Invoke();
}

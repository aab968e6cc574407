#pragma once
// LifecycleCallbacks: relays the component's lifecycle moments to callback
// lists bound in the scene. An empty list is simply not heard.

#include "platform/core/component.h"
#include "platform/shared/shared.h"

class LifecycleCallbacks : public engine::Component {
 public:
  engine::CallbackList CreatedCallback;     // Awake: once, when created
  engine::CallbackList EnabledCallback;     // OnEnable: each time it is enabled
  engine::CallbackList FirstFrameCallback;  // Start: before its first frame
  engine::CallbackList DisabledCallback;    // OnDisable: each time it is disabled
  engine::CallbackList DestroyedCallback;   // OnDestroy: when it is destroyed

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
};

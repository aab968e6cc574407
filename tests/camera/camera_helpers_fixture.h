#pragma once
// A tiny scene for the facing and screen-anchoring helpers: objects built from
// templates (so they wake as they do in a level), a main camera, and an
// engine stepped frame by frame.

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/math/math.h"
#include "platform/render/camera.h"

namespace camera_test {

// Moves its object to `to` in its frame update once armed: whatever moves a
// camera or a target during the frame, before the late updates.
class MoveInUpdate : public engine::Component {
 public:
  engine::Vector3 to{0, 0, 0};
  bool armed = false;
  void Update() override {
    if (armed) transform().SetPosition(to);
  }
};

class CameraHelpersTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.1f;

  engine::Scene& scene() { return engine.GetScene(); }

  // A root object built from a template at a world pose, carrying a T that
  // `setup` configures before the object wakes.
  template <class T>
  T& Spawn(engine::Vector3 position, engine::Quaternion rotation = engine::QuaternionIdentity(),
           std::function<void(T&)> setup = {}) {
    engine::Template source("spawned", [&](engine::GameObject& root) {
      T& component = root.AddComponent<T>();
      if (setup) setup(component);
    });
    return *scene().Instantiate(source, position, rotation).template GetComponent<T>();
  }

  engine::Camera& MainCamera(engine::Vector3 position) {
    engine::GameObject& object = scene().CreateObject("main camera");
    object.SetTag(engine::Camera::kMainCameraTag);
    object.transform().SetPosition(position);
    return object.AddComponent<engine::Camera>();
  }

  void Frames(int count, float seconds = kFrame) { engine.StepFrames(count, seconds); }

  engine::Engine engine;
};

inline void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
}

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// A rotation is pinned down by where it puts the forward and up axes.
inline void ExpectAxes(const engine::Transform& t, engine::Vector3 forward, engine::Vector3 up,
                       float tolerance = 1e-4f) {
  {
    SCOPED_TRACE("forward");
    ExpectNear(t.Forward(), forward, tolerance);
  }
  {
    SCOPED_TRACE("up");
    ExpectNear(t.Up(), up, tolerance);
  }
}

// A turn about a unit axis, straight from GLM rather than the engine's Euler helpers.
inline engine::Quaternion AxisTurn(float degrees, engine::Vector3 unitAxis) {
  return glm::angleAxis(glm::radians(degrees), unitAxis);
}

}  // namespace camera_test

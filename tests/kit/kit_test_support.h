#pragma once
// Shared by the kit's tests: an engine stepped frame by frame with a chosen
// frame time, and comparisons that do not lean on the code under test.

#include <gtest/gtest.h>

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/math.h"

namespace kit_test {

// A component with no behaviour of its own, to host routines and timers.
class Host : public engine::Component {};

class KitTest : public ::testing::Test {
 protected:
  engine::Scene& scene() { return engine.GetScene(); }
  const engine::Time& time() const { return engine.GetTime(); }

  engine::GameObject& Create(std::string_view name, engine::GameObject* parent = nullptr) {
    return scene().CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  Host& CreateHost(std::string_view name = "host") { return Create(name).AddComponent<Host>(); }

  void Step(int frames, float seconds) { engine.StepFrames(frames, seconds); }

  engine::Engine engine;
};

inline void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
}

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Same rotation: the three basis axes land in the same places (q and -q agree).
inline void ExpectSameRotation(engine::Quaternion actual, engine::Quaternion expected,
                               float tolerance = 1e-5f) {
  for (engine::Vector3 axis :
       {engine::Vector3(1, 0, 0), engine::Vector3(0, 1, 0), engine::Vector3(0, 0, 1)}) {
    SCOPED_TRACE(::testing::Message() << "axis " << axis.x << "," << axis.y << "," << axis.z);
    ExpectNear(actual * axis, expected * axis, tolerance);
  }
}

// A turn about a unit axis, built straight from GLM.
inline engine::Quaternion AxisTurn(float degrees, engine::Vector3 unitAxis) {
  return glm::angleAxis(glm::radians(degrees), unitAxis);
}

}  // namespace kit_test

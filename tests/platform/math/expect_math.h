#pragma once
// Comparisons for math tests that do not lean on the code under test.

#include <gtest/gtest.h>

#include "platform/math/math.h"

namespace engine::testing {

inline void ExpectVectorNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Same rotation: the three basis axes land in the same places. Insensitive to q versus -q.
inline void ExpectSameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(glm::length(actual), 1.0f, 1e-5f) << "not unit length";
  for (Vector3 axis : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)}) {
    SCOPED_TRACE(::testing::Message() << "axis " << axis.x << "," << axis.y << "," << axis.z);
    ExpectVectorNear(actual * axis, expected * axis, tolerance);
  }
}

// Rotation about the world axes built straight from GLM.
inline Quaternion GlmAxisTurn(float degrees, Vector3 unit_axis) {
  return glm::angleAxis(glm::radians(degrees), unit_axis);
}

}  // namespace engine::testing

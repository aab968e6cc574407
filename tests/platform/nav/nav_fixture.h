#pragma once
// Shared fixture of the navigation tests: an engine stepped one fixed step
// (0.02 s) per frame, a 10 x 40 m floor (top at y = 0, running along z) with
// a 6 x 2 x 2 m block across its middle, and a capsule runner with a
// NavMeshAgent. The mesh is built by Recast from those colliders.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace engine::testing {

class NavTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  Scene& scene() { return engine.GetScene(); }
  NavigationSystem& nav() { return NavigationSystem::Active(engine); }

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i)
      engine.Step(kStep);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

  GameObject& Box(std::string_view name, Vector3 center, Vector3 size, int layer = 0) {
    GameObject& go = scene().CreateObject(name);
    go.SetLayer(layer);
    go.transform().SetPosition(center);
    go.AddComponent<BoxCollider>().size = size;
    return go;
  }
  // The floor and, unless `withBlock` is false, the block across its middle
  // (x in [-3, 3], z in [-1, 1]), leaving a 2 m lane on each side.
  void BuildLevel(bool withBlock = true) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 40});
    if (withBlock) block = &Box("block", {0, 1, 0}, {6, 2, 2});
  }

  GameObject& Runner(Vector3 feet) {
    GameObject& go = scene().CreateObject("runner");
    go.transform().SetPosition(feet + Vector3{0, 1.05f, 0});
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 2.0f;
    auto& body = go.AddComponent<Rigidbody>();
    body.constraints = RigidbodyConstraints::FreezeRotation;
    go.AddComponent<NavMeshAgent>();
    return go;
  }

  static float FlatDistance(Vector3 a, Vector3 b) { return glm::length(Vector2{a.x - b.x, a.z - b.z}); }
  // True when the segment ab passes over the block's footprint.
  static bool CrossesBlock(Vector3 a, Vector3 b, Vector3 blockCenter) {
    for (int i = 0; i <= 100; ++i) {
      const Vector3 p = a + (b - a) * (static_cast<float>(i) / 100.0f);
      if (std::abs(p.x - blockCenter.x) < 3.0f && std::abs(p.z - blockCenter.z) < 1.0f) return true;
    }
    return false;
  }

  Engine engine;
  GameObject* block = nullptr;
};

}  // namespace engine::testing

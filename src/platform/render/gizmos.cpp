#include "platform/render/gizmos.h"

#include <numbers>

#include "platform/core/scene.h"

namespace engine {

void Gizmos::DrawLine(Vector3 from, Vector3 to) {
  lines_.push_back({TransformPoint(matrix, from), TransformPoint(matrix, to), color});
}

void Gizmos::DrawRay(Vector3 from, Vector3 direction) {
  DrawLine(from, from + direction);
}

void Gizmos::DrawWireCube(Vector3 center, Vector3 size) {
  const Vector3 h = size * 0.5f;
  // Corner i has the sign pattern of its bits: bit 0 x, bit 1 y, bit 2 z.
  const auto corner = [&](int i) {
    return center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  };
  for (int i = 0; i < 8; ++i) {
    for (int axis = 1; axis < 8; axis <<= 1) {
      // Each edge once: from the corner with the axis bit clear to the one with it set.
      if (!(i & axis)) DrawLine(corner(i), corner(i | axis));
    }
  }
}

void Gizmos::DrawWireSphere(Vector3 center, float radius) {
  constexpr float kStep = 2.0f * std::numbers::pi_v<float> / kCircleSegments;
  for (int plane = 0; plane < 3; ++plane) {
    const auto point = [&](int k) {
      const float c = std::cos(kStep * static_cast<float>(k)) * radius;
      const float s = std::sin(kStep * static_cast<float>(k)) * radius;
      switch (plane) {
        case 0:
          return center + Vector3(c, s, 0);  // xy
        case 1:
          return center + Vector3(0, c, s);  // yz
        default:
          return center + Vector3(s, 0, c);  // zx
      }
    };
    for (int k = 0; k < kCircleSegments; ++k)
      DrawLine(point(k), point(k + 1));
  }
}

void Gizmos::DrawCube(Vector3 center, Vector3 size) {
  cubes_.push_back({matrix * TRS(center, QuaternionIdentity(), size), color});
}

void Gizmos::Collect() {
  Scene& scene = engine_.GetScene();
  scene.ForEachLiveComponent([&](Component& component) {
    if (!component.IsActiveAndEnabled() || component.IsDestroyed()) return;
    ResetState();
    component.OnDrawGizmos();
  });
  if (GameObject* selected = Selected(); selected && selected->ActiveInHierarchy()) {
    // A copy: drawing must not change the list, but a component may add or remove another.
    const std::vector<Component*> components = selected->GetComponents<Component>();
    for (Component* component : components) {
      if (!component->IsActiveAndEnabled()) continue;
      ResetState();
      component->OnDrawGizmosSelected();
    }
  }
  ResetState();
}

void Gizmos::ResetState() {
  color = Color{1, 1, 1, 1};
  matrix = Matrix4(1.0f);
}

}  // namespace engine

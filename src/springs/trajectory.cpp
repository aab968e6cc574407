#include "springs/trajectory.h"

#include <cmath>

#include "kit/scene_helper.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"

float Trajectory::TrajectoryDistance(float speed, float angleRad, float gravity, float initialHeight) {
  const float vertical = speed * std::sin(angleRad);
  return (std::cos(angleRad) * speed / gravity) *
         (vertical + std::sqrt(vertical * vertical + 2 * gravity * initialHeight));
}

float Trajectory::GravityMagnitude() const {
  return -engine::Gravity(engine()).y;
}

engine::Vector3 Trajectory::GetLaunchVelocity() const {
  const float theta = angle * engine::kDeg2Rad;
  const float distance = TrajectoryDistance(speed, theta, GravityMagnitude(), 0);
  engine::Vector3 horizontal = engine::Vector3Forward * distance;
  horizontal.y = 0;
  horizontal = engine::Normalized(horizontal);
  return engine::Normalized(engine::Vector3(horizontal.x, std::tan(theta), horizontal.z)) * speed;
}

void Trajectory::ShowTrajectory() {
  lineRenderer->SetEnabled(isTrajectoryVisible);
}

void Trajectory::HideTrajectory() {
  lineRenderer->SetEnabled(false);
}

void Trajectory::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("lineRenderer", gameObject().GetComponent<engine::LineRenderer>() != nullptr);
  if (!isTrajectoryVisible) return;
  check.Required("deltaTransparencyTrajectory", deltaTransparencyTrajectory);
  check.Required("maxTransparencyTrajectory", maxTransparencyTrajectory);
  check.Required("dotRadiusTrajectory", dotRadiusTrajectory);
  check.Required("dotTemplate", dotTemplate);
}

void Trajectory::Start() {
  lineRenderer = gameObject().GetComponent<engine::LineRenderer>();
  // The dots sit under this object's parent at the line's coordinates; a local-space line on an
  // object with an identity local pose puts both in the same place.
  if (lineRenderer) lineRenderer->useWorldSpace = false;
}

void Trajectory::Update() {
  // isTrajectoryVisible is tested first, so a runner that never shows its arc never reads the
  // line renderer here.
  if (isTrajectoryVisible && lineRenderer->enabled()) {
    RenderArc(speed, angle, resolution);
  } else if (isTrajectoryVisible && !lineRenderer->enabled()) {
    for (const auto& dot : dotObjects) {
      if (engine::GameObject* go = dot.Get()) go->SetActive(false);
    }
  }
}

void Trajectory::RenderArc(float speed_, float angle_, int32_t numberOfLines) {
  lineRenderer->SetPositionCount(numberOfLines + 1);
  const float theta = angle_ * engine::kDeg2Rad;
  const float gravity = GravityMagnitude();
  const float range = TrajectoryDistance(speed_, theta, gravity, 0);
  // The parabola reads the field while the range reads the argument; the frame update passes
  // the field, so the two agree.
  const float horizontalSpeed = speed * std::cos(theta);
  points_.resize(static_cast<size_t>(numberOfLines) + 1);
  for (int32_t i = 0; i <= numberOfLines; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(numberOfLines);
    const float z = t * range;
    const float y = z * std::tan(theta) - gravity * z * z / (2 * horizontalSpeed * horizontalSpeed);
    points_[static_cast<size_t>(i)] = engine::Vector3(0, y, z);
  }
  lineRenderer->SetPositions(points_);

  engine::Transform* parent = transform().Parent();
  float alpha = 1 + deltaTransparencyTrajectory->Value();
  for (int k = 0; k < lineRenderer->PositionCount(); ++k) {
    alpha -= deltaTransparencyTrajectory->Value();
    if (maxTransparencyTrajectory->Value() > alpha) alpha = maxTransparencyTrajectory->Value();

    const auto index = static_cast<size_t>(k);
    engine::GameObject* dot = index < dotObjects.size() ? dotObjects[index].Get() : nullptr;
    if (!dot) {
      // A pooled dot that something destroyed is replaced in its slot rather than read.
      dot = &scene().Instantiate(*dotTemplate);
      if (index < dotObjects.size()) {
        dotObjects[index] = dot;
      } else {
        dotObjects.emplace_back(dot);
      }
    }
    if (dot->transform().Parent() != parent) dot->transform().SetParent(parent);
    dot->transform().SetLocalPosition(lineRenderer->GetPosition(k));
    dot->transform().SetLocalScale(engine::Vector3One * dotRadiusTrajectory->Value());
    auto* renderer = dot->GetComponent<engine::MeshRenderer>();
    renderer->material.color = SceneHelper::ChangeAlpha(renderer->material.color, alpha);
    dot->SetActive(true);
  }
}

#pragma once
// Trajectory: a runner's launch speed and elevation, the launch velocity they give, and the
// dotted arc that shows the flight path while the runner sits on a spring.
//
// Every runner template carries one. The arc is drawn in the runner's own frame (x to the side,
// y up, z forward), so it turns with the runner while the player aims. Set-up a template must
// follow so that the line and the dots coincide and turn with the runner:
//   - put the component on a child of the runner's root with an identity local pose, together
//     with a LineRenderer that starts disabled (its enabled flag is the arc's visible state);
//   - Start switches that line renderer to local space, so its points read in the child's frame,
//     which is the runner's frame; the dots are parented under the runner's root (this object's
//     parent) at the same coordinates.
// The line renderer is required on every runner, rivals included: the spring handler shows and
// hides the arc of every runner, and `isTrajectoryVisible` decides whether anything shows.
//
// Units: speeds in world units per second, angles in degrees (converted with 0.017453292 per
// degree), gravity the physics world's, used as the positive magnitude of its vertical part.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/template.h"
#include "platform/math/math.h"
#include "platform/render/line_renderer.h"
#include "platform/shared/shared.h"

class Trajectory : public engine::Component {
 public:
  // Line segments of the drawn arc (the arc has resolution + 1 points); at least 1.
  int32_t resolution = 10;
  // Launch speed, world units per second; the spring handler overwrites it on an ending spring.
  float speed = 10;
  // Launch elevation above the runner's forward direction, degrees, strictly between 0 and 90;
  // overwritten on an ending spring.
  float angle = 30;
  // The line that draws the arc; replaced in Start by the line renderer on this object.
  engine::Handle<engine::LineRenderer> lineRenderer;
  // Whether this runner may show its arc at all (the player's runner, not the rivals').
  bool isTrajectoryVisible = false;
  // Required assets while the arc is visible: opacity lost from one dot to the next, the lowest
  // opacity a dot may get, and the uniform scale of every dot.
  engine::SharedFloat* deltaTransparencyTrajectory = nullptr;
  engine::SharedFloat* maxTransparencyTrajectory = nullptr;
  engine::SharedFloat* dotRadiusTrajectory = nullptr;
  // The dot pool: index i belongs to arc point i. Grows on demand, never shrinks.
  std::vector<engine::Handle<engine::GameObject>> dotObjects;
  // The dot to instantiate; required while the arc is visible. Its root carries a MeshRenderer
  // whose own material colour is tinted per dot. It should carry no collider.
  const engine::Template* dotTemplate = nullptr;

  // The launch velocity in the runner's local frame: for 0 < angle < 90 it is
  // (0, speed sin(angle), speed cos(angle)).
  engine::Vector3 GetLaunchVelocity() const;

  // Sets the line renderer's enabled flag to isTrajectoryVisible. Called when a runner's lock-on
  // move completes.
  void ShowTrajectory();
  // Disables the line renderer. Called when the runner releases its spring.
  void HideTrajectory();

  // A line renderer on this object (Start takes it); while the arc may show, the three assets
  // and dotTemplate.
  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void Start() override;
  // While shown, rebuilds the arc and its dots; while hidden (on a runner that may show it),
  // deactivates every dot.
  void Update() override;

 private:
  // Horizontal range of a projectile launched at `speed` and elevation `angleRad` from
  // `initialHeight` above the ground it lands on, under gravity of magnitude `gravity`.
  static float TrajectoryDistance(float speed, float angleRad, float gravity, float initialHeight);
  void RenderArc(float speed, float angle, int32_t numberOfLines);
  float GravityMagnitude() const;

  std::vector<engine::Vector3> points_;  // reused every frame, so drawing does not allocate
};

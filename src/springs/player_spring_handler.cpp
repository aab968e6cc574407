/*
 * Turns pointer, keyboard or gamepad input into the aim and launch of a runner held by a spring.
 * Each frame takes one path: a press sets the drag's reference, a hold turns the runner, a release
 * launches it, and the controller is read only when the pointer is idle. Both kinds of launch
 * clamp the heading before the base class releases the spring.
 */
#include "springs/player_spring_handler.h"

#include <cmath>

#include "kit/scene_helper.h"
#include "platform/core/screen.h"
#include "platform/input/game_controller.h"
#include "platform/input/pointer.h"

namespace {
// Share of the screen width below which a frame's movement is taken as a trembling finger.
constexpr float kDeadZone = 0.001f;
}  // namespace

engine::Vector3 PlayerSpringHandler::PointerPosition() const {
  const engine::Vector2 p = engine::Pointer::Of(engine()).Position();
  return engine::Vector3(p.x, p.y, 0);
}

void PlayerSpringHandler::LockToSpring(SpringBehaviour& springBehaviour) {
  RunnerSpringHandler::LockToSpring(springBehaviour);
  initialPos = PointerPosition();
}

void PlayerSpringHandler::ClampToSpring() {
  transform().SetRotation(
      SceneHelper::ClampRotation(transform().Rotation(), engine::Vector3(0, spring->MaxJumpAngle, 0)));
}

void PlayerSpringHandler::Update() {
  // ClampToSpring dereferences spring without a test of its own and relies on this check.
  if (!isOnSpring || !spring) return;
  const engine::Pointer& pointer = engine::Pointer::Of(engine());
  if (pointer.GetButtonDown()) {
    initialPos = PointerPosition();
  } else if (pointer.GetButton()) {
    const engine::Vector3 position = PointerPosition();
    displacement = position - initialPos;
    displacement.x = displacement.x / static_cast<float>(engine::Screen::Of(engine()).Width());
    if (std::abs(displacement.x) > kDeadZone) {
      // On a screen 1000 pixels wide, a 10-pixel step is a share of 0.01, and times 500 it turns
      // the runner 5 degrees.
      displacement *= inputSensitivity;
      transform().Rotate(engine::Vector3(0, displacement.x, 0));
      ClampToSpring();
    }
    // Since the reference also moves after a dropped step, tiny steps never add up to a turn.
    initialPos = position;
  } else if (pointer.GetButtonUp()) {
    ClampToSpring();
    ActivateSpring();
  } else {
    const engine::GameController& controller = engine::GameController::Of(engine());
    if (const float aim = controller.AimAxis(); aim != 0) {
      transform().Rotate(engine::Vector3(0, aim * keyTurnSpeed * time().unscaledDeltaTime, 0));
      ClampToSpring();
    }
    // Aim comes first, so a launch pressed in the same frame uses the new heading.
    if (controller.GetLaunchDown()) {
      ClampToSpring();
      ActivateSpring();
    }
  }
}

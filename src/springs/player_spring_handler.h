#pragma once
// PlayerSpringHandler: the player's runner spring handler. While the runner sits on a spring, a
// horizontal drag of the primary pointer turns it about its vertical axis, within the spring's
// MaxJumpAngle either side of the world forward axis (+z); lifting the finger launches
// (ActivateSpring). Only the yaw is aimed; speed and elevation come from the trajectory.
//
// The drag is measured frame by frame: each frame's horizontal movement, as a fraction of the
// screen width, times inputSensitivity, is the turn in degrees; a frame's movement of at most
// 0.1 % of the screen width is dropped, and the reference point moves on regardless. Pointer
// positions are screen pixels. The player's runner template adds this in place of the base
// handler and binds it with SetReferences.
//
// A keyboard or a gamepad aims and launches too, so a player without a touch screen is never
// stuck on a pad: while the pointer is up, the game controller's aim axis (Left/Right, the
// gamepad's stick or d-pad) turns the runner at keyTurnSpeed degrees per second of real time
// (it also turns while the game is frozen), within the same limits, and the launch button
// (Space, Return, the gamepad's south button) launches as a release does.

#include "platform/math/math.h"
#include "springs/runner_spring_handler.h"

class PlayerSpringHandler : public RunnerSpringHandler {
 public:
  // Degrees of turn per full screen width of horizontal drag.
  float inputSensitivity = 500;
  // Degrees per second of turn at full aim of a keyboard or gamepad.
  float keyTurnSpeed = 90;

 private:
  engine::Vector3 initialPos{0, 0, 0};    // the pointer position of the previous frame, pixels
  engine::Vector3 displacement{0, 0, 0};  // the last drag step (x: share of the screen width)

 public:
  // The base lock, then the pointer position as the drag's reference, so a finger already down
  // does not jump the runner.
  void LockToSpring(SpringBehaviour& springBehaviour) override;
  void Update() override;

 private:
  void ClampToSpring();
  engine::Vector3 PointerPosition() const;
};

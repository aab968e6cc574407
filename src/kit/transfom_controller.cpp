/*
 * Moves and turns go straight to target, which Start fills in when the scene left it empty. World
 * and local variants differ only in the setter they call, and both start-position resets share one
 * stored vector.
 */
#include "kit/transfom_controller.h"

namespace Velmora {

void TransfomController::Start() {
  if (!target) target = &transform();
  // Read after the fallback above, since target may be null until then. It also replaces a
  // position given to SetStartPosition before Start ran.
  _startPosition = target->Position();
}

void TransfomController::SetStartPosition(engine::Vector3 position) {
  _startPosition = position;
}

void TransfomController::ResetStartPosition() {
  target->SetPosition(_startPosition);
}

void TransfomController::ResetStartLocalPosition() {
  target->SetLocalPosition(_startPosition);
}

void TransfomController::ResetPosition() {
  target->SetPosition(engine::Vector3Zero);
}

void TransfomController::ResetLocalPosition() {
  target->SetLocalPosition(engine::Vector3Zero);
}

void TransfomController::MoveTo(engine::Vector3 destination) {
  target->SetPosition(destination);
}

void TransfomController::MoveToLocal(engine::Vector3 destination) {
  target->SetLocalPosition(destination);
}

void TransfomController::ResetRotation() {
  target->SetRotation(engine::QuaternionIdentity());
}

void TransfomController::ResetLocalRotation() {
  target->SetLocalRotation(engine::QuaternionIdentity());
}

void TransfomController::RotateTo(engine::Vector3 rotation) {
  target->SetEulerAngles(rotation);
}

void TransfomController::RotateToLocal(engine::Vector3 rotation) {
  target->SetLocalEulerAngles(rotation);
}

}  // namespace Velmora

#pragma once
// A minimal navigation pair for tests of the rivals: the agent walks its object in a straight
// line towards its destination at its maximum speed while it may move, and the destination
// setter hands the agent its target's position every frame. No graph: the tests' levels are
// open floors.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"
#include "runners/rival_navigation.h"

class StraightLineAgent : public RivalAgent {
 public:
  float maxSpeed = 0;
  bool canMove = true;
  engine::Vector3 destination{0, 0, 0};

  float MaxSpeed() const override { return maxSpeed; }
  void SetMaxSpeed(float speed) override { maxSpeed = speed; }
  bool CanMove() const override { return canMove; }
  void SetCanMove(bool move) override { canMove = move; }
  engine::Vector3 CurrentVelocity() const override { return velocity; }

  void Update() override {
    velocity = {0, 0, 0};
    if (!canMove || time().deltaTime <= 0) return;
    engine::Vector3 to = destination - transform().Position();
    to.y = 0;
    const float distance = engine::Magnitude(to);
    const float step = std::min(distance, maxSpeed * time().deltaTime);
    if (step <= 0) return;
    velocity = to / distance * (step / time().deltaTime);
    transform().SetPosition(transform().Position() + to / distance * step);
  }

 private:
  engine::Vector3 velocity{0, 0, 0};
};

class StraightLineDestinationSetter : public RivalDestinationSetter {
 public:
  engine::Handle<engine::GameObject> target;
  engine::Handle<StraightLineAgent> agent;  // optional: without one, only the target is kept

  engine::GameObject* Target() const override { return target.Get(); }
  void SetTarget(engine::GameObject* newTarget) override { target = newTarget; }

  void Update() override {
    if (agent && target) agent->destination = target->transform().Position();
  }
};

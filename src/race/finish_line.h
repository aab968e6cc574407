#pragma once
// The finish: the line that records runners in finishing order, the slots of
// the finish row, and each runner's glide into the nearest free slot.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/shared/shared.h"

namespace engine {
class Animator;
}

// On the finish line's collider: records each runner once, in the order the
// engine reports their contacts, and hands it to its RunnerEndingBehaviour.
class FinishLine : public engine::Component {
 public:
  engine::ObjectList* finishedRunners = nullptr;  // index 0: the first to finish; required

  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

// One place in the finish row.
class FinishLineSlot : public engine::Component {
 public:
  bool isOccupied = false;  // claimed by a runner; slots are fresh with every level
  void SetIsOccupied(bool value) { isOccupied = value; }
};

// On every runner: stops its own movement at the finish, glides it into the
// nearest free slot, turns it round and plays the win or lose animation.
class RunnerEndingBehaviour : public engine::Component {
 public:
  engine::ObjectList* finishLineSlotsList = nullptr;  // every slot, in joining order
  engine::ObjectList* finishedRunnersList = nullptr;  // the finishing order
  engine::ObjectList* allRunnersList = nullptr;       // every runner of the race
  float moveToSlotDuration = 0.5f;                    // seconds of the glide
  engine::CallbackList onReachedEnding;               // the glide has begun
  engine::IntCallbackList onFinishedMove;             // settled, with the 0-based placement
  engine::Handle<engine::Animator> animator;          // filled from the runner when empty
  // The three lists and the animator are required.

  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void OnValidate() override;
  // Called by the finish line once the runner has been recorded.
  void OnReachedEnding();

 private:
  void MoveToClosestAvailableSpot();
  void Settle();
};

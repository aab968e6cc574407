#pragma once
// Marks the player's own runner while the field stands at the start: a bright ring at its feet
// and a "YOU" label floating over it, both gone when the race starts and back at the next
// set-up. Without it a new player cannot tell which of up to ten runners is theirs.
//
// The label lives under the placement canvas (like the placement labels), so it is made at start
// and destroyed with the runner.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/shared/shared.h"

class PlayerStartMarker : public engine::Component {
 public:
  engine::Handle<engine::GameObject> ring;          // required: the ring at the feet
  engine::SharedObject* placementCanvas = nullptr;  // required: where the label goes
  engine::Handle<engine::GameObject> label;         // made at start

  void Show();
  void Hide();

  void Start() override;
  void OnDestroy() override;
  void DeclareReferences(engine::ReferenceCheck& check) const override;
};

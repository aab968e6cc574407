/*
 * Each frame, finds the finish slot closest to the labelled runner and sets the label's height
 * from that slot's index.
 */
#include "scene/placement_label_stagger.h"

#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/core/transform.h"

void PlacementLabelStagger::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("finishSlots", finishSlots);
}

void PlacementLabelStagger::Start() {
  anchor = gameObject().GetComponent<UIScreenFromWorldTarget>();
}

void PlacementLabelStagger::Update() {
  UIScreenFromWorldTarget* label = anchor.Get();
  if (!label || !finishSlots) return;
  const engine::GameObject* runner = label->target.Get();
  if (!runner) return;
  const engine::Vector3 at = runner->transform().Position();
  int nearest = -1;
  float best = std::numeric_limits<float>::max();
  for (int i = 0; i < finishSlots->Count(); ++i) {
    const auto* slot = finishSlots->GetAs<engine::GameObject>(i);
    if (!slot) continue;
    const float d = engine::Distance(at, slot->transform().Position());
    // The strict comparison keeps the lower index when two slots are equally near.
    if (d < best) best = d, nearest = i;
  }
  // With no slot found, nearest stays -1 and -1 % 2 is -1, so baseHeight applies; slot 3 gives 1.6
  // + 0.75 = 2.35 by default.
  label->worldOffset.y = baseHeight + (nearest % 2 == 1 ? oddRaise : 0);
}

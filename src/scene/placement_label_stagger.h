#pragma once
// Keeps neighbouring placement labels apart on a crowded finish row: a label over a runner in an
// odd slot of the row rides higher than one in an even slot, so up to ten labels read as two
// interleaved rows instead of one run-together string. The runner's slot is the one nearest to
// it, so a runner still gliding in changes row as it passes between slots.
//
// Sits beside the label's UIScreenFromWorldTarget and writes its world offset in Update, before
// that component projects it.

#include "camera/ui_screen_from_world_target.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/shared/shared_list.h"

class PlacementLabelStagger : public engine::Component {
 public:
  engine::ObjectList* finishSlots = nullptr;       // required: the level's slot row, in row order
  engine::Handle<UIScreenFromWorldTarget> anchor;  // the label's own, found at start
  float baseHeight = 1.6f;                         // world units above the runner's centre for even slots
  float oddRaise = 0.75f;                          // how much higher an odd slot's label rides

  void Start() override;
  void Update() override;
  void DeclareReferences(engine::ReferenceCheck& check) const override;
};

#pragma once
// Names the level being played beside its number: on each level load it gives the race's level
// label the name as its suffix ("Level 3: Narrow Bridge") and writes the same title into the end
// panels' title labels. The number is the one the level label shows during the race (levels
// played so far, plus one), taken at the load, before the race end counts the level as played.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/shared/shared.h"
#include "platform/ui/text.h"
#include "widgets/update_label_behaviour.h"

class LevelTitle : public engine::Component {
 public:
  engine::SharedObject* currentLevel = nullptr;  // required: the level object, named as its file
  engine::SharedInt* levelsPlayed = nullptr;     // required
  engine::Handle<Velmora::Widgets::UpdateLabelBehaviour> levelLabel;  // required
  std::vector<engine::Handle<engine::Text>> titles;                   // the end panels' titles

  // "Level 3: Narrow Bridge"; the name alone without a number when none is known.
  static std::string Title(long long number, const std::string& name);

  void OnLevelLoaded();
  void DeclareReferences(engine::ReferenceCheck& check) const override;
};

#pragma once
// The line under the end panel's verdict that says why: the player's place, the field and what
// counted ("5th of 8: not last, you win"). Written whenever the panel it sits on is shown, from
// the finished list at that moment; the player is the shared player runner.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/shared/shared.h"
#include "platform/ui/text.h"

class EndPanelSummary : public engine::Component {
 public:
  engine::Handle<engine::Text> label;             // required
  engine::ObjectList* finishedRunners = nullptr;  // required
  engine::ObjectList* allRunners = nullptr;       // required
  engine::SharedObject* playerRunner = nullptr;   // required

  // "1st", "2nd", "3rd", "4th" ... "11th", "12th", "13th", "21st".
  static std::string Ordinal(int place);
  // The line for a place in a field: last loses, anything else wins.
  static std::string Line(int place, int runners);

  void OnEnable() override;
  void DeclareReferences(engine::ReferenceCheck& check) const override;
};

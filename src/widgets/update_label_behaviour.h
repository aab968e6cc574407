#pragma once
// A label showing the level the player is on: prependLabel, the played-levels count plus one,
// postPend ("Level" + 2 played = "Level3": no separator is added, the scene puts one in the
// prefix if it wants one).
//
// UpdateLabel's argument is remembered but never shown: any call refreshes the label from the
// count, unless updateOnSignal defers that to UpdateLabelSignal. A hidden label ignores
// UpdateLabel entirely (and does not remember the value); UpdateLabelSignal rewrites it anyway.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/shared/shared_variable.h"
#include "platform/ui/text.h"

namespace Velmora::Widgets {

class UpdateLabelBehaviour : public engine::Component {
 public:
  std::string prependLabel = "Level";
  std::string postPend;
  engine::Handle<engine::Text> label;  // required
  bool updateOnSignal = false;
  engine::SharedInt* playedLevels = nullptr;  // required
  bool hidden = false;
  std::string text = "1";

  void ShowLabel();
  void HideLabel();
  void UpdateLabel(const std::string& value);
  void UpdateLabel(int value);
  void UpdateLabel(float value);
  void UpdateLabelSignal();

  void DeclareReferences(engine::ReferenceCheck& check) const override;

 protected:
  std::string FormatString() const;

 private:
  void Show(const std::string& value);
};

}  // namespace Velmora::Widgets

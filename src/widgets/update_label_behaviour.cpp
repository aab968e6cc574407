#include "widgets/update_label_behaviour.h"

#include <sstream>

#include "platform/core/reference_check.h"

namespace Velmora::Widgets {

void UpdateLabelBehaviour::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("label", label);
  check.Required("playedLevels", playedLevels);
}

std::string UpdateLabelBehaviour::FormatString() const {
  const long long played = playedLevels ? playedLevels->Value() : 0;
  // Widened: a count saturated at the integer limit still shows one more than it.
  return prependLabel + std::to_string(played + 1) + postPend;
}

void UpdateLabelBehaviour::Show(const std::string& value) {
  if (engine::Text* target = label.Get()) target->text = value;
}

void UpdateLabelBehaviour::UpdateLabel(const std::string& value) {
  if (hidden) return;
  text = value;
  if (!updateOnSignal) Show(FormatString());
}

void UpdateLabelBehaviour::UpdateLabel(int value) {
  UpdateLabel(std::to_string(value));
}

void UpdateLabelBehaviour::UpdateLabel(float value) {
  // The shortest text that reads back as the value, as a number's default text form.
  std::ostringstream out;
  out << value;
  UpdateLabel(out.str());
}

void UpdateLabelBehaviour::UpdateLabelSignal() {
  Show(FormatString());
}

void UpdateLabelBehaviour::ShowLabel() {
  hidden = false;
  UpdateLabel(text);
}

void UpdateLabelBehaviour::HideLabel() {
  hidden = true;
  Show("");
}

}  // namespace Velmora::Widgets

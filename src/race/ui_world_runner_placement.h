#pragma once
// UIWorldRunnerPlacement: on a placement label widget, writes the text for a
// finishing place into the label.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

class UIWorldRunnerPlacement : public engine::Component {
 public:
  // The label's text. Filled with the Text on this object when it is empty as
  // the widget is built from its template (OnValidate).
  engine::Handle<engine::Text> placementText;
  // Entry i is the text for placement index i (0 = first place); set per
  // scene, one entry per possible place: at least 10 for the largest race.
  // An entry without a value (std::nullopt) leaves the text as it was.
  std::vector<std::optional<std::string>> placementLabels;

  void OnValidate() override;
  // Sets the text to the entry for `placementIndex`. An index outside the
  // table (negative, or past its end), an entry without a value or an empty
  // placementText leaves the text unchanged. Changes text only, whatever the
  // name says.
  void SetPlacementSprite(int placementIndex);
};

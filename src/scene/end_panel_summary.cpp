/*
 * Writes the player's result on the end panel: OnEnable finds the player's index in the finished
 * list, and Line words the verdict around Ordinal's place.
 */
#include "scene/end_panel_summary.h"

#include "platform/core/reference_check.h"

void EndPanelSummary::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("label", label);
  check.Required("finishedRunners", finishedRunners);
  check.Required("allRunners", allRunners);
  check.Required("playerRunner", playerRunner);
}

std::string EndPanelSummary::Ordinal(int place) {
  const int tens = place % 100;
  const char* suffix = "th";
  // 11 to 13 keep "th" whatever their last digit: 112 leaves 12 and gives "112th", 121 leaves 21
  // and gives "121st".
  if (tens < 11 || tens > 13) {
    switch (place % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return std::to_string(place) + suffix;
}

std::string EndPanelSummary::Line(int place, int runners) {
  // A lone runner is last too: 1 of 1 loses.
  const bool last = place >= runners;
  return Ordinal(place) + " of " + std::to_string(runners) +
         (last ? ": last, you lose" : ": not last, you win");
}

void EndPanelSummary::OnEnable() {
  engine::Text* text = label.Get();
  if (!text || !finishedRunners || !allRunners || !playerRunner) return;
  // The index counts from 0, so index 4 reads as 5th.
  const int index = finishedRunners->IndexOf(playerRunner->Value());
  // A panel shown before the player crossed (a debug jump) has no place to tell.
  text->text = index < 0 ? "" : Line(index + 1, allRunners->Count());
}

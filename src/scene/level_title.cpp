/*
 * Composes the level's title on each load from two shared values, the level object's name and the
 * count of levels played, and hands it to the race label and the end panels.
 */
#include "scene/level_title.h"

#include "platform/core/object.h"
#include "platform/core/reference_check.h"

void LevelTitle::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("currentLevel", currentLevel);
  check.Required("levelsPlayed", levelsPlayed);
  check.Required("levelLabel", levelLabel);
}

std::string LevelTitle::Title(long long number, const std::string& name) {
  const std::string numbered = "Level " + std::to_string(number);
  return name.empty() ? numbered : numbered + ": " + name;
}

void LevelTitle::OnLevelLoaded() {
  // With no level object the name stays empty, and the title falls back to the number alone.
  const engine::Object* level = currentLevel ? currentLevel->Value() : nullptr;
  const std::string name = level ? level->Name() : std::string();
  // Widened: a count saturated at the integer limit still names one more.
  const long long played = levelsPlayed ? levelsPlayed->Value() : 0;
  // The label gets only the suffix; an empty name clears the one left by the previous level.
  if (Velmora::Widgets::UpdateLabelBehaviour* label = levelLabel.Get())
    label->postPend = name.empty() ? std::string() : ": " + name;
  const std::string title = Title(played + 1, name);
  for (const auto& handle : titles)
    if (engine::Text* text = handle.Get()) text->text = title;
}

/*
 * Fills the shared assets with empty levels: levelSet gets each template's plain pointer before
 * the unique_ptr that owns it moves into levelTemplates.
 */
#include "scene/builtin_levels.h"

#include <string>

#include "platform/core/game_object.h"

void AddBuiltinLevels(GameAssets& assets, int count, const std::vector<int>& tutorial) {
  for (int i = 0; i < count; ++i) {
    auto level = std::make_unique<engine::Template>(
        "Level " + std::to_string(i), [](engine::GameObject& root) { root.CreateChild("Track"); });
    assets.levelSet.Add(level.get());
    assets.levelTemplates.push_back(std::move(level));
  }
  for (int index : tutorial)
    assets.tutorialLevels.Add(index);
}

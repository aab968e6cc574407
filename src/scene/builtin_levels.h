#pragma once
// A small level set of plain templates, for runs of the level loop without
// level files.

#include "scene/game_assets.h"

// Fills the level set with `count` empty levels named "Level 0", "Level 1"...
// and marks `tutorial` as the tutorial levels.
void AddBuiltinLevels(GameAssets& assets, int count, const std::vector<int>& tutorial);

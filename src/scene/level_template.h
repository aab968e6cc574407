#pragma once
// Turns a level file's description into a level template: the platforms,
// side and end walls, the finish line, the spawn points and the level's
// LevelBehaviour, bound to the race set-up.
//
// The floor's top is at y = 0. Spawn points in a level file name where the
// runners' feet stand; runners are centred half their height above them.

#include <memory>

#include "platform/core/template.h"
#include "scene/game_assets.h"
#include "scene/level_file.h"
#include "scene/race_templates.h"

std::unique_ptr<engine::Template> MakeLevelTemplate(const LevelDescription& level, GameAssets& assets,
                                                    const RaceTemplates& templates);

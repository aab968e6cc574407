#pragma once
// Turns a level file's description into a level template: the level's
// LevelBehaviour, bound to the race set-up, and every kind of level element
// built into it in turn (see elements/level_element_kinds.h): the platforms
// and walls, the spawn points, the finish line, the springs, the rivals.
//
// The floor's top is at y = 0.

#include <memory>

#include "platform/core/template.h"
#include "scene/game_assets.h"
#include "scene/level_description.h"
#include "scene/race_templates.h"

// `assets` and `templates` must outlive the template.
std::unique_ptr<engine::Template> MakeLevelTemplate(const LevelDescription& level, GameAssets& assets,
                                                    const RaceTemplates& templates);

#pragma once
// A static box collider the level builds from (a floor piece, a wall, the
// finish line's trigger), shown or not.

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/math/math.h"

// Walls are pale and see-through, so runners behind them stay in sight.
inline constexpr engine::Color kLevelWallColour{0.85f, 0.9f, 1.0f, 0.35f};

// A child of `parent` on `layer` centred at `centre` (in the parent's space),
// with a BoxCollider of `size`. Unless `colour`'s alpha is 0 it is shown: the
// unit box mesh scaled to `size` on a child "Mesh", so that the collider's
// own object keeps a unit scale.
engine::GameObject& StaticBox(engine::GameObject& parent, std::string_view name, int layer,
                              engine::Vector3 centre, engine::Vector3 size,
                              engine::Color colour = kLevelWallColour);

#pragma once
// Every kind of level element, in the order a level file is read and its
// level built.

#include <span>

#include "scene/elements/level_element.h"

std::span<const LevelElementKind* const> LevelElementKinds();

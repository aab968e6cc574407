#pragma once
// One kind of thing a level file places (the track's pieces, the spawn
// points, the finish line, the spring pads, the rivals), as one unit: it reads
// its own top-level fields of the level file, checks them and where they lie
// on the track, and builds itself into each instance of the level's template.
//
// The kinds are listed once, in LevelElementKinds(); a new kind is its own
// file pair plus one line there (and, for the game to read what it holds, a
// member of LevelDescription).

#include <functional>
#include <span>
#include <string_view>

#include "platform/data/json_value.h"

namespace engine {
class GameObject;
}
class LevelBehaviour;
struct GameAssets;
struct LevelDescription;
struct RaceTemplates;

// What a kind builds into: a fresh instance of the level, whose root holds the
// level's LevelBehaviour. The behaviour's runner count and runner templates
// are already set.
struct LevelInstance {
  engine::GameObject& root;
  LevelBehaviour& setup;
};

// Builds one kind's part of one instance of the level.
using LevelElementBuild = std::function<void(const LevelInstance& level)>;

struct LevelElementKind {
  // The top-level fields of a level file the kind owns. The loader refuses a
  // file whose top level holds a field no kind owns, or lacks a required one,
  // before any kind reads.
  std::span<const std::string_view> requiredFields;
  std::span<const std::string_view> optionalFields;

  // Reads the kind's fields of the level file's top-level object `level` into
  // `description`, checking values and placements. Kinds read in the order
  // of the list, after the level's own name, runner count and start-lane
  // setting, so a kind may check against what an earlier kind read (every
  // placement against the track). Stops at the first problem, which it
  // records on the reader, and returns false.
  bool (*read)(const engine::JsonValue& level, LevelDescription& description);

  // Called once as the level's template is made: what the kind shares among
  // the level's instances (a rival template, say) is made here and kept by
  // the build it returns. `assets` and `templates` outlive the template.
  LevelElementBuild (*prepare)(const LevelDescription& description, GameAssets& assets,
                               const RaceTemplates& templates);
};

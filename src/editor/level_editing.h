#pragma once
// One level file being edited: the description, which element is selected,
// and what is wrong with it, checked again after every change with the same
// checks the game and the level tool make (leveltool/level_checks.h). The
// window (editor_window.h) draws it and turns a person's clicks, drags and
// typing into the operations here; everything an author can do goes through
// them, so they are what the tests drive.
//
// Positions in world units on the track (x across, z along it, y 0 on the
// floor's top).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "scene/level_description.h"

// The things an author places, each one entry of the element list.
enum class ElementKind { Spring, TutorialSpring, StartPoint, SlotAnchor, FinishLine };

struct ElementRef {
  ElementKind kind = ElementKind::Spring;
  int index = 0;  // into the level's springs, for ElementKind::Spring
  bool operator==(const ElementRef&) const = default;
};

// The floor length a new file starts with.
inline constexpr float kNewLevelFloorLength = 50;

class LevelEditing {
 public:
  // The level file at `path`, or, when there is none yet, a new level from
  // the default layout (leveltool/default_level.h) to be saved there. A file
  // that exists but cannot be read as a level is refused with its problem.
  static engine::Result<LevelEditing> Open(const std::filesystem::path& path);
  LevelEditing(std::filesystem::path path, LevelDescription level);

  const std::filesystem::path& Path() const { return path_; }
  const LevelDescription& Level() const { return level_; }
  // For the fields panels: edit in place, then call Changed().
  LevelDescription& EditLevel() { return level_; }
  // Checks the level again and counts a new version (the view rebuilds on it).
  void Changed();
  uint64_t Version() const { return version_; }
  bool Unsaved() const { return savedVersion_ != version_; }

  // Every problem of the level as it now stands, "<file>: <field>: <reason>".
  const std::vector<std::string>& Problems() const { return problems_; }
  bool Valid() const { return problems_.empty(); }
  // Whether the level passes the level file's own checks, so the game's
  // builder can build it (it may still break a geometry rule).
  bool Buildable() const { return buildable_; }
  // Per spring (file order): whether some throw of it lands off the track.
  const std::vector<bool>& ThrowsOff() const { return throwsOff_; }

  std::vector<ElementRef> Elements() const;
  std::string Label(ElementRef element) const;
  engine::Vector3 Position(ElementRef element) const;
  // Moves the element on the ground: x and z are taken, y is kept (the
  // finish line and the tutorial spring keep theirs too; the finish line
  // moves along z only, centred on x = 0 as the game builds it).
  void MoveTo(ElementRef element, engine::Vector3 position);
  // The element nearest `ground` within `reach`, if any.
  std::optional<ElementRef> ElementNear(engine::Vector3 ground, float reach) const;

  std::optional<ElementRef> Selected() const { return selected_; }
  void Select(std::optional<ElementRef> element) { selected_ = element; }

  // A mid-track spring (or an ending spring) at a free place on the floor,
  // selected. Returns it.
  ElementRef AddSpring(bool ending = false);
  // The launch tutorial's spring, when the level has none; selected.
  std::optional<ElementRef> AddTutorialSpring();
  // Removes the selected spring or tutorial spring; the start point, slot
  // anchor and finish line every level needs, so they stay. Returns whether
  // anything went.
  bool RemoveSelected();
  // A maze of low walls across the floor just past the start, as many 3.3
  // wide cells across as the floor holds and four along; nothing when the
  // level has one. Springs in its way are listed as problems, not moved:
  // "Scatter springs" lays pads clear of it. Returns whether one was laid.
  bool AddMaze(int seed = 1);
  void RemoveMaze();
  // Replaces the mid-track springs with Poisson-disc spaced ones
  // (leveltool/spring_scatter.h). Returns how many.
  int ScatterSprings(uint64_t seed, float spacing = 6);

  // Writes the file, atomically and formatted, only when the level is valid.
  engine::Status Save();

 private:
  void Check();

  std::filesystem::path path_;
  LevelDescription level_;
  std::optional<ElementRef> selected_;
  std::vector<std::string> problems_;
  std::vector<bool> throwsOff_;
  bool buildable_ = false;
  uint64_t version_ = 1;
  uint64_t savedVersion_ = 0;
};

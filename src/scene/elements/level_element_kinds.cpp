#include "scene/elements/level_element_kinds.h"

#include "scene/elements/finish_line_element.h"
#include "scene/elements/maze_element.h"
#include "scene/elements/rivals_element.h"
#include "scene/elements/spawn_points_element.h"
#include "scene/elements/spring_pads_element.h"
#include "scene/elements/track_element.h"

std::span<const LevelElementKind* const> LevelElementKinds() {
  // The track first: every other kind checks its placement against it. The
  // order is also that of the errors a file with several problems reports.
  // The maze reads after the springs, which it must stand clear of.
  static constexpr const LevelElementKind* kKinds[] = {
      &kTrackElement,      &kSpawnPointsElement, &kFinishLineElement,
      &kSpringPadsElement, &kMazeElement,        &kRivalsElement,
  };
  return kKinds;
}

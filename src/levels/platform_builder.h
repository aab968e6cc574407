#pragma once
// Lays out a level's fixed pieces from a few lengths: an authoring component.
// The race never calls it; level templates run Build while they are made, and
// an authoring tool runs it again whenever a length changes.
//
// The pieces are children of the builder's object, found by name unless set
// by hand:
//   "StartingPlatform"  placed at the origin; its content reaches back, -z;
//   "CentralPlatform"   z scale FloorLength: content authored for one unit of
//                       length along +z (z from 0 to 1) stretches to the floor;
//   "SideWalls"         the central platform's walls, stretched the same way;
//   "EndingPlatform"    placed at z = FloorLength + EndingPlatformOffset, its
//                       content reaching on along +z;
//   "FX" / "FX_EnvironmentCubes"  a particle system scattering cubes around
//                       the track, sized to the track by Build.
//
// Build sets only absolute values, so running it again with the same lengths
// gives the same layout. With the defaults the emission area is 40 x 22, 880
// cubes, and the ending platform stands at z = 2.
//
// Misuse: every piece must exist (as a child of that name, or set by hand)
// before Build; a missing one is a configuration error (asserted in debug
// builds). Lengths are world units and are not checked here: the level file's
// reader keeps them in range.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/render/particle_system.h"

class PlatformBuilder : public engine::Component {
 public:
  float FloorLength = 1;           // the central platform's and side walls' length (their z scale)
  float EndingPlatformOffset = 1;  // the gap from the floor's end to the ending platform
  float HorizontalScale = 40;      // width (x) of the particle emission area
  float VerticalAdd = 20;          // length added to the emission area beyond the ending platform
  float EmissionAreaRate = 1;      // particles per square unit of emission area

  // The pieces; empty ones are filled by name at each Build.
  engine::Handle<engine::GameObject> _startingPlatform;
  engine::Handle<engine::GameObject> _centralPlatform;
  engine::Handle<engine::GameObject> _endingPlatform;
  engine::Handle<engine::GameObject> _sideWalls;
  engine::Handle<engine::ParticleSystem> _envCubes;

  // Places the pieces and sizes the particle area:
  //   - the builder's object and the starting platform at the world origin;
  //   - central platform and side walls scaled to (1, 1, FloorLength);
  //   - the ending platform at world (0, 0, FloorLength + EndingPlatformOffset);
  //   - L = FloorLength + EndingPlatformOffset + VerticalAdd; the emission shape
  //     (the particle system's own terms) scaled (HorizontalScale, L, 0) at
  //     (0, 0, L / 2), and burst 0 replaced by one at time 0 of
  //     C = EmissionAreaRate x HorizontalScale x L particles (halves to even),
  //     1 cycle, repeat interval 0.01 s.
  void Build();

  // The particle count Build gives the environment burst for these settings:
  // rounded to the nearest integer, a half to the even neighbour (2.5 -> 2).
  float EnvironmentParticleCount() const;
  // The same from the lengths alone, for code that checks settings before any builder exists.
  static float EnvironmentParticleCount(float emissionAreaRate, float horizontalScale, float areaLength);
  // The emission area's length along the track, L above.
  float EmissionAreaLength() const { return FloorLength + EndingPlatformOffset + VerticalAdd; }

  void DeclareMembers(engine::MemberTable& table) const override;
  // The pieces, as the latest Build found them: a level laid out by its
  // builder has them all.
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 private:
  void FindReferences();
};

// Puts every direct child of its object at one local height, 0.3649999,
// keeping each child's local x and z: an authoring action that sets pillars
// back on the floor after they were moved about. Grandchildren are not moved.
class FixPillars : public engine::Component {
 public:
  static constexpr float kPillarHeight = 0.3649999f;

  void ResetTemplates();
};

// Marks an object that places scenery around a level, for authoring tools to
// find. No fields, no behaviour.
class EnvironmentPlacer : public engine::Component {};

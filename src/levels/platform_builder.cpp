/*
 * Lays out a level's pieces along +z from a few lengths and fits the particle burst to the result.
 * Build fills empty handles from named children, checks that none is missing, then writes the
 * transforms, the emission shape and the burst over whatever they held. The handles it finds stay
 * in the fields, where the reference check reads them. Apart from this, pillar heights can be
 * reset on their own.
 */
#include "levels/platform_builder.h"

#include <cmath>

#include "kit/scene_helper.h"
#include "platform/core/assert.h"
#include "platform/core/member_table.h"
#include "platform/core/reference_check.h"
#include "platform/core/transform.h"

namespace {

engine::GameObject* ChildNamed(const engine::Transform& parent, std::string_view name) {
  engine::Transform* child = parent.Find(name);
  return child ? &child->gameObject() : nullptr;
}

// A handle already set is kept, so a piece chosen by hand wins over a child of that name. A child
// not found leaves the field empty, which Build asserts on.
void FillFromChild(engine::Handle<engine::GameObject>& field, const engine::Transform& parent,
                   std::string_view name) {
  if (!field) field = ChildNamed(parent, name);
}

}  // namespace

void PlatformBuilder::FindReferences() {
  const engine::Transform& own = transform();
  FillFromChild(_startingPlatform, own, "StartingPlatform");
  FillFromChild(_centralPlatform, own, "CentralPlatform");
  FillFromChild(_endingPlatform, own, "EndingPlatform");
  FillFromChild(_sideWalls, own, "SideWalls");
  if (!_envCubes) {
    if (engine::GameObject* fx = ChildNamed(own, "FX")) {
      if (engine::GameObject* cubes = ChildNamed(fx->transform(), "FX_EnvironmentCubes"))
        _envCubes = cubes->GetComponent<engine::ParticleSystem>();
    }
  }
}

float PlatformBuilder::EnvironmentParticleCount(float emissionAreaRate, float horizontalScale,
                                                float areaLength) {
  // nearbyint under the default rounding mode: a half goes to the even neighbour.
  return std::nearbyint(emissionAreaRate * (horizontalScale * areaLength));
}

float PlatformBuilder::EnvironmentParticleCount() const {
  return EnvironmentParticleCount(EmissionAreaRate, HorizontalScale, EmissionAreaLength());
}

void PlatformBuilder::Build() {
  FindReferences();
  SPRUNG_ASSERT(_startingPlatform && _centralPlatform && _endingPlatform && _sideWalls && _envCubes,
                "a platform builder needs its pieces: StartingPlatform, CentralPlatform, EndingPlatform, "
                "SideWalls and FX/FX_EnvironmentCubes with a particle system");

  // The builder moves before its pieces: they are its children, so moving it afterwards would
  // carry them away from the world positions set below.
  transform().SetPosition(engine::Vector3Zero);
  _startingPlatform->transform().SetPosition(engine::Vector3Zero);
  _centralPlatform->transform().SetLocalScale({1, 1, FloorLength});
  _sideWalls->transform().SetLocalScale({1, 1, FloorLength});
  _endingPlatform->transform().SetPosition(engine::Vector3Forward * (FloorLength + EndingPlatformOffset));

  const float length = EmissionAreaLength();
  const float count = EnvironmentParticleCount();
  engine::ParticleSystem& cubes = *_envCubes;
  cubes.shape.scale = {HorizontalScale, length, 0};
  // Half the length forward, so an area centred here runs from 0 to length. With FloorLength 100
  // and the other defaults, length is 121, the centre 60.5 and the count 40 x 121 = 4840.
  cubes.shape.position = {0, 0, length * 0.5f};
  const engine::ParticleBurst burst{0, static_cast<int>(count), 1, 0.01f};
  // Burst 0 is replaced, not added to, so repeated builds do not pile up cubes; later bursts in
  // the list are left alone.
  if (cubes.bursts.empty()) {
    cubes.bursts.push_back(burst);
  } else {
    cubes.bursts[0] = burst;
  }
}

void PlatformBuilder::DeclareMembers(engine::MemberTable& table) const {
  table.Field<&PlatformBuilder::FloorLength>("FloorLength")
      .Field<&PlatformBuilder::EndingPlatformOffset>("EndingPlatformOffset")
      .Field<&PlatformBuilder::HorizontalScale>("HorizontalScale")
      .Field<&PlatformBuilder::VerticalAdd>("VerticalAdd")
      .Field<&PlatformBuilder::EmissionAreaRate>("EmissionAreaRate")
      .Field<&PlatformBuilder::_startingPlatform>("_startingPlatform")
      .Field<&PlatformBuilder::_centralPlatform>("_centralPlatform")
      .Field<&PlatformBuilder::_endingPlatform>("_endingPlatform")
      .Field<&PlatformBuilder::_sideWalls>("_sideWalls")
      .Field<&PlatformBuilder::_envCubes>("_envCubes");
}

// Looks at the fields only, without searching by name: a piece that exists as a child still counts
// as missing until FindReferences has run.
void PlatformBuilder::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("_startingPlatform", _startingPlatform);
  check.Required("_centralPlatform", _centralPlatform);
  check.Required("_endingPlatform", _endingPlatform);
  check.Required("_sideWalls", _sideWalls);
  check.Required("_envCubes", _envCubes);
}

// Heights are relative to this object: a child at local (3, 2, 7) goes to (3, 0.3649999, 7), and a
// second run changes nothing.
void FixPillars::ResetTemplates() {
  for (engine::Transform* child : transform().Children())
    child->SetLocalPosition(SceneHelper::Change3(child->LocalPosition(), {}, kPillarHeight, {}));
}

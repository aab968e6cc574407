#pragma once
// EnemyRunnerController: a rival's pacing. Each rival draws its own base speed once, when it is
// created, and from then on every frame sets its navigation agent's maximum speed (and the
// `speed` of its CharacterSettings, which scales its run cycle) from where the player's runner
// is along world z: leading the player by `playerRange` or more, base × speedSlowMultiplier;
// trailing by `playerRange` or more, base × speedFastMultiplier; in between, the base speed.
// There is no smoothing: crossing the boundary changes the speed within one frame.
//
// The rival starts with its agent's movement off; AllowMove and StopMove are offered for
// binding (race start, say). The rival's spring handler switches the same flag around a jump;
// the last write wins. The speed keeps being updated while movement is off.
//
// A rival template must set pathfindingAI, settings, player and the three references, and
// randomSpeedRange (x lowest, y highest base speed, world units per second; both ends can be
// drawn) before the component is created. `player` must hold the player's runner whenever the
// rival updates: it is not tested. Several runners sharing one settings asset all see the last
// speed written in a frame; give each rival its own asset when that matters.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/math.h"
#include "platform/shared/shared.h"
#include "runners/character_settings.h"
#include "runners/rival_navigation.h"

class EnemyRunnerController : public engine::Component {
 public:
  engine::Handle<RivalAgent> pathfindingAI;        // required: receives max speed and movement
  Velmora::CharacterSettings* settings = nullptr;  // required: receives the speed in `speed`
  engine::SharedObject* player = nullptr;          // required: holds the player's runner object
  // Distance along world z at and beyond which the speed is scaled, world units.
  engine::FloatRef playerRange;
  engine::FloatRef speedSlowMultiplier;  // factor while the rival leads by playerRange or more
  engine::FloatRef speedFastMultiplier;  // factor while the rival trails by playerRange or more
  // x: lowest, y: highest base speed, world units per second.
  engine::Vector2 randomSpeedRange{0, 0};

 private:
  float targetSpeed = 0;  // this rival's base speed, drawn once

 public:
  // Switches the agent's movement on.
  void AllowMove();
  // Switches the agent's movement off; the speed keeps being updated.
  void StopMove();

  // This rival's base speed, world units per second.
  float TargetSpeed() const { return targetSpeed; }

  // Draws the base speed, writes it and switches movement off.
  void Awake() override;
  void Update() override;
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 private:
  void SetSpeed(float speed);
};

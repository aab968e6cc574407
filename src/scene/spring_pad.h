#pragma once
// The spring pad's template builder and the animator controller asset that moves its pad.
//
// A pad built by BuildSpringPad:
//   root         SpringBehaviour, SpringAnimationCallback, the Animator running
//                SpringPadAnimatorController(), and a trigger BoxCollider 2 x 2 x 2 whose bottom is
//                kSpringPadStandHeight below the root. The root is the point a locked runner's
//                origin is snapped to: place it kSpringPadStandHeight above the ground the pad
//                stands on (for a runner 2 tall whose origin is its centre, its feet then rest on
//                the pad's top).
//   "Pad"        the moving part (SpringBehaviour::padTransform), unscaled so a runner parented
//                under it keeps its own scale; at rest its origin is 1.1 below the root.
//   "Pad/Mesh"   a flat cylinder 1.6 wide and 0.2 tall (a MeshRenderer) standing on the ground.
//
// The controller's states, moving "Pad" along local y:
//   rest   (default) holds the pad at rest.
//   shoot  trigger "Shoot": the pad rises 0.5 in kSpringPadApexSeconds (0.15 s) and sends
//          "OnSpringApex" at the top, where it stays; a release therefore throws the runner
//          0.15 s later (plus at most one frame for the trigger to be seen).
//   reset  trigger "Reset" (from shoot, or from rest to free a spring whose runner never
//          released): the pad sinks back in kSpringPadResetSeconds (0.4 s) and sends
//          "OnSpringReset" when it is back at rest; then rest, or straight into shoot when a
//          "Shoot" arrives right after the spring became free.
// Triggers that arrive while they cannot be answered are dropped rather than left pending: a
// "Shoot" during the shoot or reset motion (a second tap of a runner still holding its spring)
// and a "Reset" during the reset motion. Left pending, they would later shoot a runner that never
// released, or cut a shoot motion short before its apex.

#include <memory>

#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/shared/shared.h"
#include "springs/spring_behaviour.h"

inline constexpr float kSpringPadApexSeconds = 0.15f;  // release to throw
inline constexpr float kSpringPadShootSeconds = 0.3f;  // length of the shoot motion
inline constexpr float kSpringPadResetSeconds = 0.4f;  // reset trigger to free
inline constexpr float kSpringPadStandHeight = 1.2f;   // root above the ground
inline constexpr float kSpringPadRise = 0.5f;          // height the pad rises to its apex

// A new copy of the pad's controller asset (for tests and tools); null only if the asset were
// malformed, which logs the builder's errors. Game code uses SpringPadAnimatorController().
std::unique_ptr<const engine::AnimatorController> MakeSpringPadAnimatorController();

// The one shared controller asset, made on first use and kept until the program ends, so it
// outlives every animator that runs it. Main thread.
const engine::AnimatorController& SpringPadAnimatorController();

// Builds a spring pad (see above) on `root`, which must have no such children yet; call it from
// a template's builder. The trigger collider's object gets `layer`. An ending spring
// (`isEndingSpring`) with an `endingSpringList` adds its root to that list when it is created
// and takes it out when it is destroyed; the spring itself takes it out while it is held and
// puts it back after each reset. Returns the spring, whose MaxJumpAngle (45) and resetDelay (1)
// the caller may set.
SpringBehaviour& BuildSpringPad(engine::GameObject& root, int layer, bool isEndingSpring = false,
                                engine::ObjectList* endingSpringList = nullptr);

// The launch tutorial's pad: as BuildSpringPad with a TutorialSpringBehaviour that only the
// player's runner can use, raising `playerEnteredSpring` on every physics step of its stay, and
// an arrow child "TutorialArrow" above the pad (a bobbing "arrow_down" sprite, inactive until the
// launch tutorial shows it) that the spring hides on the player's arrival.
TutorialSpringBehaviour& BuildTutorialSpringPad(engine::GameObject& root, int layer,
                                                engine::SignalChannel* playerEnteredSpring);

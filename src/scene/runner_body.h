#pragma once
// The runner's visible body and the animator controller asset that moves it.
//
// The body is a tree of plain transforms under the runner's root (meshes come later):
//   "Body"       torso, the pivot of everything else; its centre 0.1 above the root's origin
//   "Body/Head"  head, its centre near the top
//   "Body/ArmL", "Body/ArmR"  arms, origin at the shoulder (left is -x)
//   "Body/LegL", "Body/LegR"  legs, origin at the hip
// for a runner 2 units tall whose origin is at its centre (feet at y = -1, head top near +1),
// facing +z. A part's local scale is the size of the unit primitive its mesh will be; a limb's
// mesh hangs below its joint (its unit primitive offset by -0.5 on local y), so rotating the limb
// swings it about the joint. "Body" keeps scale 1: the parts under it would inherit its scale, and
// a non-uniform one would shear the swinging limbs; the torso's size is kRunnerTorsoSize.
//
// The controller's states, the triggers that lead to them and what they show:
//   idle    (default) "idle"   breathing stance
//   run     "run"              1D blend on "runBlend": the idle stance at 0, the run cycle at 1
//                              (legs and arms swing opposite each other, body bobs and leans)
//   charge  "charge"           crouch: body down, legs squashed, arms wound back
//   jump    "jump"             arms up, legs tucked
//   land    "land"             short squash, then by itself into run when it ends
//   win     "win"              a cheer, one of three variants by the float "winVariant" (0, 0.5, 1)
//   lose    "lose"             slumped, one of two variants by the float "loseVariant" (0, 1)
// win and lose randomise their variant on every entry (StateMachineRandomizeStateBhv with
// useBlendTree, Min 0 and Max 2 or 1).
// Each trigger leads from every state but win and lose, and not from its own state. win and lose
// are final: the race is over, and a landing's late "run" must not end the cheer. A trigger
// fired while its state already plays (a "run" while running) is cleared by that state instead
// of lingering, so it cannot pull the runner back later. Of triggers set together, win and lose
// come first, then land, jump, charge, run and idle. Trigger transitions cross-fade over 0.1 s;
// land fades into run over 0.15 s.

#include <memory>

#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/math/math.h"

// Size of the torso's primitive (x wide, y tall, z deep), world units; see above.
inline constexpr engine::Vector3 kRunnerTorsoSize{0.7f, 0.8f, 0.4f};
// Half the runner's height: its origin above its feet.
inline constexpr float kRunnerHalfHeight = 1.0f;

// A new copy of the runner's controller asset (for tests and tools); null only if the asset
// were malformed, which logs the builder's errors. Game code uses RunnerAnimatorController().
std::unique_ptr<const engine::AnimatorController> MakeRunnerAnimatorController();

// The one shared controller asset: made on first use and kept until the program ends, so it
// outlives every animator that runs it (an AnimatorController must). Main thread.
const engine::AnimatorController& RunnerAnimatorController();

// Builds the body parts above as children of `root` and adds an Animator running
// RunnerAnimatorController() to `root` (the motions name the parts by path from it). Call it once
// per runner, on a root without such children yet. The motions never write `root` itself, so
// physics and the runner's facing keep it. Each part shows as a primitive mesh on a "Mesh" child
// (so the motions' scales stay the parts' own): a box torso and limbs in `colour`, a skin-tone
// sphere head; the torso casts the runner's blob shadow.
void BuildRunnerBody(engine::GameObject& root, engine::Color colour = {0.9f, 0.9f, 0.9f, 1});

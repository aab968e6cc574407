#pragma once
// The race's feedback effects, built onto templates: dust where a runner lands, a burst and a
// white flash of the pad at a launch, confetti over the player's runner at a win.
//
// Every particle system here plays only when its moment calls it (no play on awake, no loop) and
// draws from its own seeded source, so an effect never takes numbers from the engine's random
// sequence and a seeded race runs the same with or without them.

#include <array>
#include <cstdint>

#include "kit/particles_controller.h"
#include "kit/shader_animator.h"
#include "platform/core/game_object.h"
#include "springs/spring_behaviour.h"

// The pad property the flash animates: 0 leaves the surface as it is, 1 turns it white.
inline constexpr const char* kFlashProperty = "_Flash";

// A child "Landing Dust" at the feet of a runner whose origin is `feetBelowOrigin` above them: a
// low puff thrown outwards, left behind in the world as the runner runs on. Bind the returned
// controller's Play to the landing.
Velmora::Effects::ParticlesController& AddLandingDust(engine::GameObject& runner, float feetBelowOrigin,
                                                      uint32_t seed);

// Children "Confetti" high over a runner: chips in three colours thrown up that fall around it,
// one particle system each. Bind each returned controller's Play to the win.
std::array<Velmora::Effects::ParticlesController*, 3> AddWinConfetti(engine::GameObject& runner,
                                                                     uint32_t seed);

// On a spring pad's root, bound to its apex event (the throw): a burst of sparks from the pad's
// top, `padTopBelowRoot` under the root, and a white flash of `padMesh` for 0.4 s (the property
// climbs from a strong white to full white, then drops to none). Returns the animator that plays
// the flash.
Velmora::ShaderAnimator& AddLaunchEffects(engine::GameObject& root, engine::MeshRenderer& padMesh,
                                          SpringAnimationCallback& events, float padTopBelowRoot);

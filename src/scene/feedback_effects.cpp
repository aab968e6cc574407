#include "scene/feedback_effects.h"

#include "kit/particle_system_helper.h"
#include "platform/render/particle_system.h"

namespace {

using Velmora::Effects::ParticlesController;

engine::ParticleSystem& OneShot(engine::GameObject& object, uint32_t seed) {
  auto& particles = object.AddComponent<engine::ParticleSystem>();
  particles.playOnAwake = false;
  particles.looping = false;
  particles.rateOverTime = 0;
  particles.randomSeed = seed == 0 ? 1 : seed;  // 0 would mean the engine's own source
  particles.simulationSpace = engine::ParticleSimulationSpace::World;
  return particles;
}

ParticlesController& ControllerFor(engine::GameObject& object, engine::ParticleSystem& particles) {
  auto& controller = object.AddComponent<ParticlesController>();
  controller.particle = &particles;
  return controller;
}

}  // namespace

ParticlesController& AddLandingDust(engine::GameObject& runner, float feetBelowOrigin, uint32_t seed) {
  engine::GameObject& dust = runner.CreateChild("Landing Dust");
  dust.transform().SetLocalPosition({0, -feetBelowOrigin + 0.1f, 0});
  engine::ParticleSystem& particles = OneShot(dust, seed);
  particles.duration = 0.8f;
  particles.startLifetime = {0.35f, 0.7f};
  particles.startSpeed = {1.5f, 3.5f};
  particles.startSize = {0.14f, 0.3f};
  particles.startColor = {0.8f, 0.7f, 0.55f, 1};
  particles.maxParticles = 24;
  particles.bursts = {{.time = 0, .count = 18}};
  // A flattened ball throws the puff out along the ground rather than up.
  particles.shape.type = engine::ParticleShapeType::Sphere;
  particles.shape.radius = 0.35f;
  particles.shape.scale = {1, 0.15f, 1};
  return ControllerFor(dust, particles);
}

std::array<ParticlesController*, 3> AddWinConfetti(engine::GameObject& runner, uint32_t seed) {
  static constexpr std::array<engine::Color, 3> kColours{
      {{0.95f, 0.2f, 0.3f, 1}, {1.0f, 0.85f, 0.15f, 1}, {0.2f, 0.6f, 1.0f, 1}}};
  std::array<ParticlesController*, 3> controllers{};
  for (size_t i = 0; i < kColours.size(); ++i) {
    engine::GameObject& confetti = runner.CreateChild("Confetti");
    confetti.transform().SetLocalPosition({0, 1.5f, 0});
    engine::ParticleSystem& particles = OneShot(confetti, seed + static_cast<uint32_t>(i) * 7919u);
    particles.duration = 0.5f;
    particles.startLifetime = {2.0f, 3.0f};
    particles.startSpeed = {4.0f, 7.5f};
    particles.startSize = {0.12f, 0.22f};
    particles.startColor = kColours[i];
    particles.gravityModifier = 0.45f;
    particles.maxParticles = 40;
    particles.bursts = {{.time = 0, .count = 24}, {.time = 0.2f, .count = 12}};
    particles.renderMode = engine::ParticleRenderMode::Cube;
    // A flat box turned to throw along the world's up.
    particles.shape.type = engine::ParticleShapeType::Box;
    particles.shape.rotation = {-90, 0, 0};
    particles.shape.scale = {2.5f, 2.5f, 0};
    controllers[i] = &ControllerFor(confetti, particles);
  }
  return controllers;
}

Velmora::ShaderAnimator& AddLaunchEffects(engine::GameObject& root, engine::MeshRenderer& padMesh,
                                          SpringAnimationCallback& events, float padTopBelowRoot) {
  engine::GameObject& burst = root.CreateChild("Launch Burst");
  burst.transform().SetLocalPosition({0, -padTopBelowRoot, 0});
  engine::ParticleSystem& particles = OneShot(burst, 0x5eed);
  particles.duration = 0.6f;
  particles.startLifetime = {0.3f, 0.6f};
  particles.startSpeed = {3.0f, 6.5f};
  particles.startSize = {0.1f, 0.22f};
  particles.startColor = {1, 0.92f, 0.5f, 1};
  particles.gravityModifier = 0.6f;
  particles.maxParticles = 32;
  particles.bursts = {{.time = 0, .count = 26}};
  particles.shape.type = engine::ParticleShapeType::Sphere;
  particles.shape.radius = 0.7f;
  particles.shape.scale = {1, 0.5f, 1};
  // A second launch while the sparks still fly leaves them be rather than starting over.
  auto& helper = burst.AddComponent<ParticleSystemHelper>();
  helper.particleSystemTarget = &particles;
  events.onApexCallback.Add(&helper, &ParticleSystemHelper::PlayIfNotPlaying);

  auto& animator = root.AddComponent<Velmora::ShaderAnimator>();
  Velmora::ShaderParamFloat flash;
  flash.param = kFlashProperty;
  // The record only climbs, by the frame time, until it would pass its final value's magnitude,
  // and then takes that value. From 0.6 it climbs through strong white to 1 in 0.4 s; the
  // negative final value then ends it, and the shader reads anything below 0 as no flash.
  flash.initialValue = 0.6f;
  flash.finalValue = -1;
  flash.duration = 0.4f;
  animator.shaderParams = {flash};
  animator.AddRenderer(padMesh);
  events.onApexCallback.Add([&animator] { animator.StartTransition(kFlashProperty); });
  return animator;
}

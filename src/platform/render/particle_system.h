#pragma once
// A particle effect: short-lived points emitted from a shape, moving in straight lines under an
// optional share of gravity. Simulation and data only; the GL backend draws the particles as
// small camera-facing squares or lit cubes, and a headless run simulates them all the same.
//
// Time. The engine steps every enabled particle system on an active object once a frame, after
// the updates (the animation phase), by the frame's scaled time, so a time scale of 0 freezes the
// effect. Systems step in the render world's order (creation order), so a seeded engine draws
// their random numbers in a fixed order. A system plays in cycles of `duration` seconds: Time() runs from 0
// to duration, then wraps to 0 when looping, or ends the emission when not.
//
// Emission, per cycle:
//   rateOverTime  particles per second, spread evenly over the frame they fall in;
//   bursts        `count` particles at `time` seconds into the cycle, fired `cycles` times,
//                 `repeatInterval` seconds apart. A burst (or repeat) whose time is at or past
//                 the duration never fires. Times are matched half-open per frame, [t0, t1), so a
//                 burst at 0 fires in the first frame and each moment fires exactly once.
// A new particle is placed by the shape, gets the start values (a range draws uniformly for each
// particle from the engine's random source, so a seeded engine repeats an effect exactly; with a
// randomSeed, from the system's own source instead), and
// is then moved on by the part of the frame left after its moment of birth. Emission beyond
// maxParticles live particles is dropped, never queued.
//
// Shapes, in the system's local space, placed by shape.position / rotation (Euler degrees, as
// Transform) / scale:
//   Point   every particle starts at shape.position and flies in a random direction;
//   Sphere  uniformly inside a ball of shape.radius (stretched per axis by shape.scale), flying
//           outwards from its centre;
//   Box     uniformly inside a box whose edge lengths are shape.scale, flying along the shape's
//           +z (after its rotation). A zero scale on an axis gives a flat box: an area.
//
// Simulation space: Local particles live in the object's space and move with it (placed through
// its LocalToWorldMatrix, so its scale spreads them; their size stays in world units); World
// particles are placed in world space at birth and stay behind when the object moves. Gravity is
// the physics world's (see physics.h) times gravityModifier; a modifier of 0 leaves the physics
// world alone.
//
// Playback: Play starts a stopped system from Time() 0 (it does nothing while playing); Stop ends
// emission and lets the live particles run out their lifetimes; Clear removes every live
// particle and leaves the playing state alone. A system whose object is deactivated or that is
// disabled stops and clears; with playOnAwake it plays again each time it is enabled.
//
// Storage: particles live in one buffer that grows to maxParticles once and is reused, so a
// running effect does not allocate per frame. Particle order is not kept when particles die.
//
// Cost. A step with no gravity to apply ages and moves every particle alike, so unless a particle
// may die in it, it is only noted; the noted steps are applied, one by one as stepping would have,
// when the particles are read (Particles), when one is born, or before one may die: a scattering
// of thousands (scenery) costs nearly nothing per frame when nobody draws it, and what is read is
// exactly what stepping every frame gives.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/math/math.h"
#include "platform/render/render_world.h"

namespace engine {

// A start value: drawn uniformly from [min, max] for each particle; one number is a constant.
struct ParticleRange {
  float min = 0;
  float max = 0;

  ParticleRange() = default;
  // Implicit on purpose: `startSpeed = 3` reads as the constant it is.
  ParticleRange(float constant) : min(constant), max(constant) {}  // NOLINT(google-explicit-constructor)
  ParticleRange(float low, float high) : min(low), max(high) {}
};

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 30;
  int cycles = 1;                // how many times it fires per cycle; below 1 counts as 1
  float repeatInterval = 0.01f;  // seconds between its firings; below 0.0001 counts as that
};

enum class ParticleShapeType { Point, Sphere, Box };

struct ParticleShape {
  ParticleShapeType type = ParticleShapeType::Sphere;
  float radius = 1;           // the sphere's, local units
  Vector3 position{0, 0, 0};  // the shape's centre in the system's local space
  Vector3 rotation{0, 0, 0};  // Euler degrees
  Vector3 scale{1, 1, 1};     // the box's edge lengths; the sphere's stretch per axis
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleRenderMode { Billboard, Cube };

// One live particle, in the system's simulation space.
struct Particle {
  Vector3 position{0, 0, 0};
  Vector3 velocity{0, 0, 0};  // units per second
  Color color{1, 1, 1, 1};
  float size = 1;      // edge length, world units
  float age = 0;       // seconds since birth
  float lifetime = 1;  // seconds it lives in all
};

class ParticleSystem : public Component {
 public:
  ~ParticleSystem() override;

  // --- Main ---------------------------------------------------------------------------------
  float duration = 5;  // seconds of one cycle; below 0.05 counts as 0.05
  bool looping = true;
  bool playOnAwake = true;
  ParticleRange startLifetime{5};  // seconds
  ParticleRange startSpeed{5};     // units per second
  ParticleRange startSize{1};      // world units
  Color startColor{1, 1, 1, 1};
  float gravityModifier = 0;
  int maxParticles = 1000;  // live particles at most; negative counts as 0
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  // 0: draws from the engine's random source. Otherwise from the system's own source, restarted
  // from this seed at each Play and whenever the seed is changed: scenery then looks the same on every run
  // and its draws leave the game's random sequence alone, so adding an effect changes nothing else in a
  // seeded run.
  uint32_t randomSeed = 0;

  // --- Emission and shape -------------------------------------------------------------------
  bool emissionEnabled = true;  // off: rate and bursts emit nothing (Emit still does)
  float rateOverTime = 10;      // particles per second
  std::vector<ParticleBurst> bursts;
  ParticleShape shape;

  // --- Drawing ------------------------------------------------------------------------------
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;

  // --- Playback -----------------------------------------------------------------------------
  void Play();
  // Ends emission; the live particles run out. With clear, they go at once as well.
  void Stop(bool clear = false);
  void Clear();
  // Emits `count` particles now, whether playing or not (within maxParticles).
  void Emit(int count);

  // From Play until Stop, or until a non-looping system has ended its cycle and its last
  // particle has died.
  bool IsPlaying() const { return playing_; }
  bool IsStopped() const { return !playing_; }
  // Playing and not past the end of a non-looping cycle.
  bool IsEmitting() const { return playing_ && emitting_; }
  // Emitting, or any particle still alive.
  bool IsAlive() const { return IsEmitting() || !particles_.empty(); }
  // Seconds into the current cycle.
  float Time() const { return time_; }

  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // The live particles, brought up to the current moment first.
  std::span<const Particle> Particles() const;
  // A particle's position in world space, whatever the simulation space.
  Vector3 WorldPosition(const Particle& particle) const;

  // Advances by `seconds`: ages and moves the live particles, then emits what falls in the step.
  // The engine calls it every frame; tools may call it to fast-forward. Negative or zero: no-op.
  void Simulate(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Emits one particle born `age` seconds before the end of the current step.
  void Spawn(float age, const Vector3& gravity);
  // Emits rate and bursts for the cycle interval [from, to); a particle born at `from` would be
  // ageAtFrom seconds old at the end of the step.
  void EmitInterval(float from, float to, float ageAtFrom, const Vector3& gravity);
  float Duration() const;
  void Reserve();
  // Ages and moves every particle by `seconds` under `gravity` (a velocity change per second);
  // the dead ones give their slot to the last one.
  void Advance(float seconds, const Vector3& gravity) const;
  // Notes a gravity-free step for later, if no particle can die in it and there is room.
  bool PutOff(float seconds);
  // Applies the steps noted so far.
  void CatchUp() const;

  // Mutable: reading the particles applies the noted steps (see Cost above).
  mutable std::vector<Particle> particles_;
  // The noted steps, in order, as runs of equal steps (a headless run's frames are all alike).
  struct StepRun {
    float seconds;
    int64_t count;
  };
  static constexpr size_t kMaxStepRuns = 4;
  mutable std::array<StepRun, kMaxStepRuns> stepRuns_{};
  mutable size_t stepRunCount_ = 0;
  mutable double noted_ = 0;  // their seconds in all
  mutable int64_t notedSteps_ = 0;
  // While the noted seconds stay below this no particle dies, and the longest lifetime: what an
  // age summed step by step in float may stray from the exact sum grows with both.
  mutable double safeAhead_ = 0;
  mutable double longestLife_ = 0;
  Random ownRandom_;
  uint32_t ownSeedInUse_ = 0;  // the seed ownRandom_ runs from; 0 before its first particle
  float time_ = 0;
  float rateCarry_ = 0;  // the fraction of a particle the rate owes from earlier steps
  bool playing_ = false;
  bool emitting_ = false;
  RenderWorld::Membership membership_;
};

}  // namespace engine

#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"

namespace engine {
namespace {

constexpr float kMinDuration = 0.05f;
constexpr float kMinRepeatInterval = 0.0001f;

// Steps the render world's particle systems (every enabled one on an active object) once a frame
// by the scaled frame time, in the world's order.
class ParticleStepper final : public EngineSystem {
 public:
  explicit ParticleStepper(Engine& engine) : engine_(engine), world_(RenderWorld::Of(engine)) {
    hook_ = engine_.AddPhaseHook(FramePhase::Animation, [this](float seconds) {
      // Simulate runs no game code, so the list cannot change while it is walked.
      for (ParticleSystem* system : world_.ParticleSystems())
        system->Simulate(seconds);
    });
  }
  ~ParticleStepper() override { engine_.RemovePhaseHook(hook_); }
  ParticleStepper(const ParticleStepper&) = delete;
  ParticleStepper& operator=(const ParticleStepper&) = delete;

 private:
  Engine& engine_;
  RenderWorld& world_;
  int hook_ = 0;
};

float Draw(Random& random, const ParticleRange& range) {
  return range.min == range.max ? range.min : random.Range(range.min, range.max);
}

// Uniform inside the unit ball, never the exact centre (so it always has a direction).
Vector3 InUnitBall(Random& random) {
  for (;;) {
    const Vector3 v(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    const float sqr = SqrMagnitude(v);
    if (sqr <= 1.0f && sqr > 1e-8f) return v;
  }
}

}  // namespace

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  rateCarry_ = 0;
  ownSeedInUse_ = 0;  // the next particle restarts the own source
  Reserve();
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
  stepRunCount_ = 0;
  noted_ = 0;
  notedSteps_ = 0;
  safeAhead_ = 0;
  longestLife_ = 0;
}

void ParticleSystem::Emit(int count) {
  CatchUp();
  Reserve();
  const Vector3 noGravity(0, 0, 0);  // born at the end of the step: nothing to integrate yet
  for (int i = 0; i < count; ++i)
    Spawn(0, noGravity);
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
  return simulationSpace == ParticleSimulationSpace::Local ? transform().TransformPoint(particle.position)
                                                           : particle.position;
}

float ParticleSystem::Duration() const {
  return std::max(duration, kMinDuration);
}

void ParticleSystem::Reserve() {
  const auto max = static_cast<size_t>(std::max(maxParticles, 0));
  if (particles_.capacity() < max) particles_.reserve(max);
}

std::span<const Particle> ParticleSystem::Particles() const {
  CatchUp();
  return particles_;
}

namespace {

// A particle that is `age` old now lives on for at least this many more seconds of exact time.
// The margin covers the rounding of the double sums that decide it.
double SafeAhead(const Particle& p) {
  return static_cast<double>(p.lifetime) * (1 - 1e-9) - static_cast<double>(p.age);
}

// Each step adds to a float age with an error of at most half a unit in the last place, and an
// age still alive is below the longest lifetime: twice the float epsilon per step covers it.
constexpr double kRoundingPerStep = 2.0 * std::numeric_limits<float>::epsilon();

}  // namespace

void ParticleSystem::Advance(float seconds, const Vector3& gravity) const {
  double safeAhead = std::numeric_limits<double>::infinity();
  double longest = 0;
  for (size_t i = particles_.size(); i-- > 0;) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    safeAhead = std::min(safeAhead, SafeAhead(p));
    longest = std::max(longest, static_cast<double>(p.lifetime));
  }
  safeAhead_ = safeAhead;
  longestLife_ = longest;
}

bool ParticleSystem::PutOff(float seconds) {
  const bool sameAsLast = stepRunCount_ > 0 && stepRuns_[stepRunCount_ - 1].seconds == seconds;
  if (!sameAsLast && stepRunCount_ == kMaxStepRuns) return false;
  const double noted = noted_ + static_cast<double>(seconds);
  const int64_t steps = notedSteps_ + 1;
  // Every particle alive after all the noted steps, however their float sums round.
  if (noted + static_cast<double>(steps) * kRoundingPerStep * longestLife_ >= safeAhead_) return false;
  if (sameAsLast) {
    ++stepRuns_[stepRunCount_ - 1].count;
  } else {
    stepRuns_[stepRunCount_++] = {seconds, 1};
  }
  noted_ = noted;
  notedSteps_ = steps;
  return true;
}

void ParticleSystem::CatchUp() const {
  if (stepRunCount_ == 0) return;
  const size_t runs = stepRunCount_;
  stepRunCount_ = 0;
  noted_ = 0;
  notedSteps_ = 0;
  // Step by step, as stepping every frame would have: the float sums come out the same.
  for (size_t r = 0; r < runs && !particles_.empty(); ++r) {
    for (int64_t k = 0; k < stepRuns_[r].count; ++k)
      Advance(stepRuns_[r].seconds, Vector3(0, 0, 0));
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (!(seconds > 0)) return;
  // Stopped and empty (an effect waiting for its moment): nothing to age, move or emit.
  if (!playing_ && particles_.empty()) return;
  Vector3 gravity(0, 0, 0);
  if (gravityModifier != 0) {
    gravity = Gravity(engine()) * gravityModifier;
    if (simulationSpace == ParticleSimulationSpace::Local)
      gravity = transform().InverseTransformDirection(gravity);
  }

  // A gravity-free step is put off unless a particle may die in it: deaths decide the room for
  // new ones and the end of playing, so they are never late. A birth in this step catches up
  // first.
  if (gravity != Vector3(0, 0, 0) || !PutOff(seconds)) {
    CatchUp();
    Advance(seconds, gravity);
  }

  if (IsEmitting()) {
    Reserve();
    const float cycle = Duration();
    time_ = std::min(time_, cycle);  // the duration may have been shortened mid-cycle
    float done = 0;                  // seconds of this step already walked through
    while (done < seconds) {
      const float span = std::min(seconds - done, cycle - time_);
      if (!(span > 0) && time_ < cycle) break;  // nothing left that float steps can reach
      EmitInterval(time_, time_ + span, seconds - done, gravity);
      time_ += span;
      done += span;
      if (time_ < cycle) continue;
      if (looping) {
        time_ = 0;
      } else {
        time_ = cycle;
        emitting_ = false;
        break;
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::EmitInterval(float from, float to, float ageAtFrom, const Vector3& gravity) {
  if (!emissionEnabled || !(to > from)) return;
  // A particle born at cycle time t is ageAtFrom - (t - from) old at the end of the step.
  if (rateOverTime > 0) {
    const float before = rateCarry_;
    rateCarry_ += rateOverTime * (to - from);
    const float whole = std::floor(rateCarry_);
    const int count = static_cast<int>(whole);
    for (int k = 1; k <= count; ++k) {
      // The moment the running total crossed its k-th whole particle in this interval.
      const float born = (static_cast<float>(k) - before) / rateOverTime;
      Spawn(ageAtFrom - born, gravity);
    }
    rateCarry_ -= whole;
  }
  const float cycle = Duration();
  for (const ParticleBurst& burst : bursts) {
    const int cycles = std::max(burst.cycles, 1);
    const float interval = std::max(burst.repeatInterval, kMinRepeatInterval);
    for (int c = 0; c < cycles; ++c) {
      const float at = burst.time + interval * static_cast<float>(c);
      if (at >= cycle || at >= to) break;
      if (at < from) continue;
      for (int i = 0; i < burst.count; ++i)
        Spawn(ageAtFrom - (at - from), gravity);
    }
  }
}

void ParticleSystem::Spawn(float age, const Vector3& gravity) {
  if (particles_.size() >= static_cast<size_t>(std::max(maxParticles, 0))) return;
  CatchUp();  // the others have lived the whole step when this one is placed
  if (randomSeed != 0 && ownSeedInUse_ != randomSeed) {
    ownRandom_.Seed(randomSeed);
    ownSeedInUse_ = randomSeed;
  }
  Random& rng = randomSeed != 0 ? ownRandom_ : random();
  Particle p;
  p.lifetime = Draw(rng, startLifetime);
  const float speed = Draw(rng, startSpeed);
  p.size = Draw(rng, startSize);
  p.color = startColor;

  const Quaternion rotation = EulerToQuaternion(shape.rotation);
  Vector3 offset(0, 0, 0);
  Vector3 direction(0, 0, 1);
  switch (shape.type) {
    case ParticleShapeType::Point:
      direction = Normalized(InUnitBall(rng));
      break;
    case ParticleShapeType::Sphere: {
      const Vector3 unit = InUnitBall(rng);
      offset = rotation * (shape.scale * (unit * shape.radius));
      const Vector3 outwards = Normalized(offset);
      direction = outwards == Vector3Zero ? rotation * Normalized(unit) : outwards;
      break;
    }
    case ParticleShapeType::Box: {
      const Vector3 unit(rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f));
      offset = rotation * (shape.scale * unit);
      direction = rotation * Vector3Forward;
      break;
    }
  }
  p.position = shape.position + offset;
  p.velocity = direction * speed;
  if (simulationSpace == ParticleSimulationSpace::World) {
    p.position = transform().TransformPoint(p.position);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  // Lives the rest of the step it was born in, or not at all.
  age = std::max(age, 0.0f);
  if (age >= p.lifetime) return;
  p.age = age;
  p.velocity += gravity * age;
  p.position += p.velocity * age;
  particles_.push_back(p);
  safeAhead_ = particles_.size() == 1 ? SafeAhead(p) : std::min(safeAhead_, SafeAhead(p));
  longestLife_ = std::max(particles_.size() == 1 ? 0.0 : longestLife_, static_cast<double>(p.lifetime));
}

ParticleSystem::~ParticleSystem() {
  LeaveRenderWorld(*this, membership_);
}

void ParticleSystem::OnEnable() {
  engine().System<ParticleStepper>();  // stepping starts with the first system enabled
  JoinRenderWorld(*this, membership_);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  LeaveRenderWorld(*this, membership_);
  Stop(true);
}

}  // namespace engine

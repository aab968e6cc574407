#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"

namespace engine::testing {
namespace {

// A frame that floats add up exactly, so burst times fall where the test says.
constexpr float kFrame = 0.125f;

// GoogleTest builds a new fixture for each test, so every test starts with an empty engine and the
// same seed, and its random draws repeat from run to run.
class ParticleSystemTest : public ::testing::Test {
 protected:
  // A system that emits nothing until the test says so, at the origin, particles that stand
  // still and live long.
  ParticleSystem& Make(std::string_view name = "particles") {
    GameObject& object = engine.GetScene().CreateObject(name);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    // With no rate, only bursts and Emit calls add particles until a test sets one. The lifetime
    // of 100 seconds far outlasts the frames stepped here, so counts drop only where a test
    // shortens it or clears.
    system.rateOverTime = 0;
    system.startSpeed = 0;
    system.startLifetime = 100;
    return system;
  }
  void Step(int frames = 1) { engine.StepFrames(frames, kFrame); }

  Engine engine{EngineSettings{.seed = 42}};
};

// ---------------------------------------------------------------------------------------------
// Emission over the cycle

TEST_F(ParticleSystemTest, BurstsEmitTheirCountAtTheirTime) {
  // A burst reads as time, count, cycles and interval. The expected counts are running totals of
  // live particles, since nothing dies during a case.
  struct Case {
    const char* name;
    ParticleBurst burst;
    float duration;
    bool looping;
    std::vector<int> countAfterFrame;  // after frames 1, 2, ...
  };
  // A frame covers its start but not its end: frame 5 runs from 0.5 up to 0.625, so a burst at 0.5
  // shows there and not in frame 4. Three cycles from 0.25 fire at 0.25, 0.5 and 0.75, which are
  // frames 3, 5 and 7. In the last case the repeats fall at 0.25, 0.375, 0.5 and later, and a
  // duration of 0.5 lets just the first two through.
  const Case cases[] = {
      {"at 0: in the first frame", {0, 4, 1, 0.01f}, 5, true, {4, 4, 4}},
      {"at 0.5: in the frame that starts there", {0.5f, 7, 1, 0.01f}, 5, true, {0, 0, 0, 0, 7, 7, 7}},
      {"three cycles 0.25 apart", {0.25f, 3, 3, 0.25f}, 5, true, {0, 0, 3, 3, 6, 6, 9, 9, 9, 9}},
      {"two repeats in one frame", {0, 2, 2, 0.05f}, 5, true, {4, 4}},
      {"again each cycle of a loop", {0, 5, 1, 0.01f}, 0.5f, true, {5, 5, 5, 5, 10, 10, 10, 10, 15}},
      {"once without looping", {0, 5, 1, 0.01f}, 0.5f, false, {5, 5, 5, 5, 5, 5, 5, 5, 5}},
      {"never at or past the duration", {0.5f, 5, 1, 0.01f}, 0.5f, true, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"repeats past the duration are cut", {0.25f, 1, 5, 0.125f}, 0.5f, false, {0, 0, 1, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem& system = Make(c.name);
    // The system plays from its creation, so it is stopped first and Play then begins a cycle with
    // the case's own duration, looping and bursts.
    system.Stop();
    system.duration = c.duration;
    system.looping = c.looping;
    system.bursts = {c.burst};
    system.Play();
    for (size_t frame = 0; frame < c.countAfterFrame.size(); ++frame) {
      Step();
      EXPECT_EQ(system.ParticleCount(), c.countAfterFrame[frame]) << "after frame " << frame + 1;
    }
    engine.GetScene().Destroy(system.gameObject());
    Step();
  }
}

TEST_F(ParticleSystemTest, RateEmitsOverTimeSpreadAcrossEachFrame) {
  ParticleSystem& system = Make();
  // 16 a second times 0.125 seconds gives exactly 2.
  system.rateOverTime = 16;  // two a frame
  Step();
  ASSERT_EQ(system.ParticleCount(), 2);
  std::vector<float> ages;
  for (const Particle& p : system.Particles())
    ages.push_back(p.age);
  // Sorting keeps the check free of the order in which the system stores its particles.
  std::sort(ages.begin(), ages.end());
  // Born at the middle and at the end of the frame.
  EXPECT_FLOAT_EQ(ages[0], 0);
  EXPECT_FLOAT_EQ(ages[1], kFrame / 2);

  system.rateOverTime = 10;  // 1.25 a frame: the fractions carry over
  Step(8);
  // Eight frames make one second, so a rate of 10 adds 10 to the 2 already there. Dropping the
  // quarter left over in each frame would add only 8.
  EXPECT_EQ(system.ParticleCount(), 2 + 10);
}

TEST_F(ParticleSystemTest, EmissionFollowsScaledTime) {
  ParticleSystem& system = Make();
  system.rateOverTime = 8;
  // Frames still run at scale 0 but no game time passes, so neither the cycle nor the emission may
  // advance.
  engine.SetTimeScale(0);
  Step(8);
  EXPECT_EQ(system.ParticleCount(), 0);
  EXPECT_EQ(system.Time(), 0);
  engine.SetTimeScale(0.5f);
  Step(8);  // half a second of game time
  // 8 frames x 0.125 x 0.5 is half a second of game time, which at 8 a second gives 4 particles.
  EXPECT_EQ(system.ParticleCount(), 4);
  EXPECT_FLOAT_EQ(system.Time(), 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Playback

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheParticlesLiveOut) {
  ParticleSystem& system = Make();
  system.rateOverTime = 8;
  system.startLifetime = 0.5f;
  Step(8);
  const int live = system.ParticleCount();
  // Each frame's particle is born at the frame's end with age 0. After eight frames the live ages
  // are 0, 0.125, 0.25 and 0.375; the next older one has reached 0.5 and is gone.
  ASSERT_EQ(live, 4);  // one a frame, each living four frames

  system.Stop();
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_FALSE(system.IsEmitting());
  // Playing ends at once with Stop, while being alive lasts until the last particle has died.
  EXPECT_TRUE(system.IsAlive());
  int previous = live;
  for (int frame = 0; frame < 4; ++frame) {
    Step();
    // The ages are one frame apart, so exactly one particle dies per frame: 3, 2, 1, 0.
    EXPECT_LT(system.ParticleCount(), previous);
    previous = system.ParticleCount();
  }
  EXPECT_EQ(system.ParticleCount(), 0);
  EXPECT_FALSE(system.IsAlive());

  // Play starts a new cycle from its beginning.
  system.bursts = {{0, 3, 1, 0.01f}};
  system.Play();
  EXPECT_TRUE(system.IsPlaying());
  EXPECT_EQ(system.Time(), 0);
  Step();
  // Three come from the burst at 0 and one from the rate of 8, which is still set.
  EXPECT_EQ(system.ParticleCount(), 3 + 1);
}

TEST_F(ParticleSystemTest, StopWithClearAndClearEmptyAtOnce) {
  ParticleSystem& system = Make();
  system.rateOverTime = 8;
  Step(4);
  ASSERT_EQ(system.ParticleCount(), 4);
  // Clear empties but keeps playing.
  system.Clear();
  EXPECT_EQ(system.ParticleCount(), 0);
  EXPECT_TRUE(system.IsPlaying());
  Step();
  EXPECT_EQ(system.ParticleCount(), 1);

  system.Stop(true);
  EXPECT_EQ(system.ParticleCount(), 0);
  EXPECT_FALSE(system.IsAlive());
  // These frames would add four particles if the rate were still running.
  Step(4);
  EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsPlayingWhenItsLastParticleDies) {
  ParticleSystem& system = Make();
  system.looping = false;
  system.duration = 0.5f;
  // The lifetime lies between four frames (0.5) and five (0.625), so the particles outlive the
  // cycle by one frame. That gap separates the end of emission from the end of playing.
  system.startLifetime = 0.6f;
  system.bursts = {{0, 2, 1, 0.01f}};
  system.Stop();
  system.Play();
  Step(4);  // the cycle ends with the fourth frame
  EXPECT_FALSE(system.IsEmitting());
  EXPECT_TRUE(system.IsPlaying());
  // The clock rests at the duration once a cycle that does not loop is over.
  EXPECT_FLOAT_EQ(system.Time(), 0.5f);
  Step();  // the particles reach their lifetime
  EXPECT_EQ(system.ParticleCount(), 0);
  EXPECT_FALSE(system.IsPlaying());
  // Playing again starts over.
  system.Play();
  Step();
  EXPECT_EQ(system.ParticleCount(), 2);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysOnAwake) {
  ParticleSystem& system = Make();
  system.rateOverTime = 8;
  Step(4);
  ASSERT_EQ(system.ParticleCount(), 4);
  // Deactivating empties the system immediately, without waiting for a frame.
  system.gameObject().SetActive(false);
  EXPECT_EQ(system.ParticleCount(), 0);
  EXPECT_FALSE(system.IsPlaying());
  Step(4);
  EXPECT_EQ(system.ParticleCount(), 0);
  system.gameObject().SetActive(true);
  EXPECT_TRUE(system.IsPlaying());
  Step();
  EXPECT_EQ(system.ParticleCount(), 1);

  // Without playOnAwake a system waits for Play, though Emit works at once.
  ParticleSystem& idle = Make("idle");
  // The order matters: Stop ends the playing that began at creation, then the flag is turned off,
  // and only then does the off and on toggle show that activation leaves the system idle.
  idle.Stop();
  idle.playOnAwake = false;
  idle.gameObject().SetActive(false);
  idle.gameObject().SetActive(true);
  EXPECT_FALSE(idle.IsPlaying());
  idle.rateOverTime = 8;
  Step(4);
  EXPECT_EQ(idle.ParticleCount(), 0);
  idle.Emit(3);
  EXPECT_EQ(idle.ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEveryKindOfEmission) {
  ParticleSystem& system = Make();
  system.maxParticles = 5;
  system.rateOverTime = 16;
  // The burst alone asks for 20 and the rate for two more each frame, so the cap of 5 is reached
  // in the first frame and pressed on in every later one.
  system.bursts = {{0, 20, 1, 0.01f}};
  system.Stop();
  system.Play();
  for (int frame = 0; frame < 6; ++frame) {
    Step();
    EXPECT_EQ(system.ParticleCount(), 5);
  }
  system.Emit(10);
  EXPECT_EQ(system.ParticleCount(), 5);
  // Room made by deaths is filled again.
  system.Clear();
  Step();
  // Clear does not rewind the cycle, so the burst at 0 stays spent and only the rate's two
  // particles appear.
  EXPECT_EQ(system.ParticleCount(), 2);
}

// ---------------------------------------------------------------------------------------------
// Where particles start and how they move

TEST_F(ParticleSystemTest, ShapesKeepTheirParticlesInBoundsAndAimThemAsStated) {
  ParticleSystem& system = Make();
  system.gameObject().transform().SetPosition({10, 0, 0});
  system.startSpeed = 2;

  // Sphere: inside the radius, flying straight out from the centre, filling the ball.
  system.shape.type = ParticleShapeType::Sphere;
  system.shape.radius = 2;
  system.shape.position = {0, 1, 0};
  system.Emit(300);
  float farthest = 0;
  for (const Particle& p : system.Particles()) {
    // The centre is the object's position plus the shape's own offset: (10, 0, 0) + (0, 1, 0).
    const Vector3 offset = system.WorldPosition(p) - Vector3(10, 1, 0);
    farthest = std::max(farthest, Magnitude(offset));
    ASSERT_LE(Magnitude(offset), 2.0001f);
    // The speed is 2, so a dot product of 2 with the unit offset means the velocity points exactly
    // outwards; any tilt would make it smaller.
    ASSERT_NEAR(glm::dot(Normalized(offset), p.velocity), 2, 1e-3f);
  }
  EXPECT_GT(farthest, 1.8f);

  // Box: inside the box (a flat one here), flying along the shape's turned forward axis.
  system.Clear();
  system.shape.type = ParticleShapeType::Box;
  system.shape.scale = {4, 2, 0};
  system.shape.position = {0, 0, 3};
  system.shape.rotation = {0, 90, 0};  // forward becomes +x; the box's width runs along z
  system.Emit(300);
  Vector3 low(1e9f), high(-1e9f);
  for (const Particle& p : system.Particles()) {
    const Vector3 at = system.WorldPosition(p);
    low = glm::min(low, at);
    high = glm::max(high, at);
    ASSERT_NEAR(p.velocity.x, 2, 1e-4f);
  }
  // The box is centred on (10, 0, 3). Its zero depth lies along x after the turn, so x stays 10;
  // its width of 4 spans z from 1 to 5, and its height of 2 spans y from -1 to 1.
  EXPECT_NEAR(low.x, 10, 1e-4f);
  EXPECT_NEAR(high.x, 10, 1e-4f);
  EXPECT_GE(low.z, 1 - 1e-4f);
  EXPECT_LE(high.z, 5 + 1e-4f);
  EXPECT_GE(low.y, -1 - 1e-4f);
  EXPECT_LE(high.y, 1 + 1e-4f);
  // The draws must also come close to both ends, or a box emitting only from its middle would
  // pass.
  EXPECT_LT(low.z, 1.2f);
  EXPECT_GT(high.z, 4.8f);

  // Point: all at the point, in many directions.
  system.Clear();
  // The shape keeps its position from the box above, hence the expected point (10, 0, 3).
  system.shape.type = ParticleShapeType::Point;
  system.Emit(50);
  Vector3 sum(0);
  for (const Particle& p : system.Particles()) {
    ASSERT_NEAR(Distance(system.WorldPosition(p), {10, 0, 3}), 0, 1e-5f);
    ASSERT_NEAR(Magnitude(p.velocity), 2, 1e-4f);
    sum += p.velocity;
  }
  // If all 50 flew the same way, the mean velocity would have length 2; scattered directions
  // largely cancel.
  EXPECT_LT(Magnitude(sum) / 50, 1.0f);  // not all one way
}

TEST_F(ParticleSystemTest, TheSameSeedRepeatsAnEffect) {
  const auto run = [](uint64_t seed) {
    // Each run has an engine of its own, so the seed is the only thing that differs between runs.
    Engine other(EngineSettings{.seed = seed});
    ParticleSystem& system = other.GetScene().CreateObject("p").AddComponent<ParticleSystem>();
    system.startSpeed = ParticleRange(1, 3);
    system.startSize = ParticleRange(0.1f, 0.5f);
    other.StepFrames(10, kFrame);
    std::vector<float> values;
    for (const Particle& p : system.Particles())
      values.insert(values.end(), {p.position.x, p.position.y, p.position.z, p.size, p.lifetime});
    return values;
  };
  EXPECT_EQ(run(7), run(7));
  // Different seeds must differ, which also rules out that the equality above merely compared two
  // empty lists.
  EXPECT_NE(run(7), run(8));
}

// A system with its own seed looks the same under any engine seed, and the engine's random
// sequence runs on as if the system were not there.
TEST_F(ParticleSystemTest, AnOwnSeedKeepsTheEffectOffTheEnginesRandomSource) {
  struct Run {
    std::vector<float> sizes;
    uint32_t engineDrawAfter = 0;
  };
  const auto run = [](uint64_t engineSeed, uint32_t systemSeed, bool withSystem) {
    Engine other(EngineSettings{.seed = engineSeed});
    Run result;
    if (withSystem) {
      ParticleSystem& system = other.GetScene().CreateObject("p").AddComponent<ParticleSystem>();
      system.randomSeed = systemSeed;
      system.startSize = ParticleRange(0.1f, 0.5f);
      other.StepFrames(4, kFrame);
      for (const Particle& p : system.Particles())
        result.sizes.push_back(p.size);
    } else {
      other.StepFrames(4, kFrame);
    }
    result.engineDrawAfter = other.GetRandom().NextUInt();
    return result;
  };
  const Run a = run(1, 99, true);
  const Run b = run(2, 99, true);
  ASSERT_FALSE(a.sizes.empty());
  EXPECT_EQ(a.sizes, b.sizes);
  EXPECT_NE(a.sizes, run(1, 100, true).sizes);
  EXPECT_EQ(a.engineDrawAfter, run(1, 0, false).engineDrawAfter);
  EXPECT_NE(run(1, 0, true).engineDrawAfter, run(1, 0, false).engineDrawAfter);  // seed 0: the engine's
}

TEST_F(ParticleSystemTest, StartRangesDrawWithinTheirBounds) {
  ParticleSystem& system = Make();
  system.startLifetime = ParticleRange(1, 2);
  system.startSize = ParticleRange(0.2f, 0.4f);
  system.startSpeed = ParticleRange(3, 5);
  system.startColor = {1, 0.5f, 0, 0.8f};
  system.Emit(200);
  float smallest = 1e9f, largest = 0;
  for (const Particle& p : system.Particles()) {
    ASSERT_GE(p.lifetime, 1);
    ASSERT_LE(p.lifetime, 2);
    ASSERT_GE(Magnitude(p.velocity), 3 - 1e-4f);
    ASSERT_LE(Magnitude(p.velocity), 5 + 1e-4f);
    ASSERT_EQ(p.color, system.startColor);
    smallest = std::min(smallest, p.size);
    largest = std::max(largest, p.size);
  }
  EXPECT_GE(smallest, 0.2f);
  EXPECT_LE(largest, 0.4f);
  EXPECT_LT(largest - smallest, 0.2f + 1e-6f);
  EXPECT_GT(largest - smallest, 0.15f);  // really drawn, not a constant
}

TEST_F(ParticleSystemTest, ParticlesMoveAtTheirSpeedUnderTheirShareOfGravity) {
  ParticleSystem& system = Make();
  system.shape.type = ParticleShapeType::Box;
  // A box of no size starts the particle exactly at the origin, and its direction is the unturned
  // forward axis.
  system.shape.scale = {0, 0, 0};
  system.startSpeed = 4;  // along +z
  system.gravityModifier = 0.5f;
  SetGravity(engine, {0, -10, 0});
  system.Emit(1);
  Step(8);  // one second
  const Particle& p = system.Particles()[0];
  // Half of gravity is -5, so after one second the velocity is -5.
  EXPECT_NEAR(p.velocity.y, -5, 1e-4f);
  EXPECT_NEAR(p.position.z, 4, 1e-4f);
  // Stepwise integration lands within one frame's fall at the final speed of the exact 2.5.
  EXPECT_NEAR(p.position.y, -2.5f, 5 * kFrame);
  // Updating velocity before position gives -5 x 36 / 64 = -2.8125, which passes. Moving first
  // would give -5 x 28 / 64 = -2.1875 and fail here.
  EXPECT_LT(p.position.y, -2.4f);
  EXPECT_FLOAT_EQ(p.age, 1);
}

// Two engines with one seed, each with one system: one read every frame (as when drawn), one not
// read between frames (as in a headless run).
struct Twins {
  struct Twin {
    Engine engine{EngineSettings{.seed = 5}};
    ParticleSystem* system = nullptr;
  };
  Twin read, unread;

  template <class Setup>
  explicit Twins(Setup&& setup) {
    for (Twin* twin : {&read, &unread}) {
      twin->system = &twin->engine.GetScene().CreateObject("p").AddComponent<ParticleSystem>();
      twin->system->rateOverTime = 0;
      setup(*twin->system);
    }
  }
  void Step(float frame) {
    read.engine.StepFrames(1, frame);
    (void)read.system->Particles();
    unread.engine.StepFrames(1, frame);
  }
};

// Without gravity a step moves every particle alike, so it may be applied late; a system that
// nobody reads between frames must still lose each particle in the frame its lifetime ends and
// stop playing then.
TEST_F(ParticleSystemTest, AnUnreadGravityFreeSystemLosesEachParticleInTheFrameItsLifetimeEnds) {
  struct Case {
    const char* name;
    float frame;
    ParticleRange lifetime;
    ParticleRange speed;
  };
  const Case cases[] = {
      {"a sixtieth, spread lifetimes", 1.0f / 60, {0.3f, 1.2f}, {0.5f, 3}},
      {"an eighth, one lifetime for all", kFrame, 0.5f, 2},
      {"a tenth, standing still", 0.1f, {0.2f, 0.9f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Twins twins([&](ParticleSystem& system) {
      system.Stop();
      system.looping = false;
      system.duration = 0.05f;  // the burst, then nothing more is born
      system.startLifetime = c.lifetime;
      system.startSpeed = c.speed;
      system.shape.type = ParticleShapeType::Point;
      system.bursts = {{0, 200, 1, 0.01f}};
      system.Play();
    });
    Twins::Twin& read = twins.read;
    Twins::Twin& unread = twins.unread;
    // Born at the end of the first frame's first moment: one frame old after it, like stepping.
    twins.Step(c.frame);
    std::vector<float> lifetimes;
    for (const Particle& p : read.system->Particles())
      lifetimes.push_back(p.lifetime);
    ASSERT_EQ(lifetimes.size(), 200u);

    float age = c.frame;  // every particle's, added up frame by frame as a float
    for (int frame = 2; frame <= 80; ++frame) {
      twins.Step(c.frame);
      age += c.frame;
      const auto alive = std::count_if(lifetimes.begin(), lifetimes.end(), [&](float l) { return age < l; });
      ASSERT_EQ(read.system->ParticleCount(), alive) << "frame " << frame;
      for (const Particle& p : read.system->Particles()) {
        ASSERT_FLOAT_EQ(p.age, age);
        ASSERT_NEAR(Magnitude(p.position), Magnitude(p.velocity) * age, 1e-4f);
      }
      ASSERT_EQ(unread.system->ParticleCount(), alive) << "frame " << frame;
      ASSERT_EQ(unread.system->IsPlaying(), alive > 0) << "frame " << frame;
      ASSERT_EQ(read.system->IsPlaying(), alive > 0) << "frame " << frame;
    }
    EXPECT_EQ(unread.system->ParticleCount(), 0);
  }
}

// Read late, after many unread frames (of two lengths), a drifting scattering is exactly where its
// read twin's is.
TEST_F(ParticleSystemTest, AGravityFreeSystemReadLateShowsExactlyWhatOneReadEveryFrameShows) {
  Twins twins([](ParticleSystem& system) {
    system.startLifetime = {20, 30};
    system.startSpeed = {0.005f, 0.04f};  // scenery drifting
    system.shape.type = ParticleShapeType::Box;
    system.shape.scale = {50, 200, 0};
    system.bursts = {{0, 500, 1, 0.01f}};
    system.looping = false;
    system.duration = 1;
  });
  for (int frame = 0; frame < 600; ++frame)
    twins.Step(frame % 200 < 100 ? 1.0f / 60 : 1.0f / 30);
  const std::span<const Particle> late = twins.unread.system->Particles();
  const std::span<const Particle> each = twins.read.system->Particles();
  ASSERT_EQ(each.size(), 500u);
  ASSERT_EQ(late.size(), each.size());
  for (size_t i = 0; i < late.size(); ++i) {
    ASSERT_EQ(late[i].position, each[i].position) << i;
    ASSERT_EQ(late[i].age, each[i].age) << i;
    ASSERT_EQ(late[i].velocity, each[i].velocity) << i;
  }
}

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheObjectAndWorldOnesStayBehind) {
  ParticleSystem& local = Make("local");
  ParticleSystem& world = Make("world");
  world.simulationSpace = ParticleSimulationSpace::World;
  for (ParticleSystem* system : {&local, &world}) {
    system->shape.type = ParticleShapeType::Point;
    system->gameObject().transform().SetPosition({1, 2, 3});
    // Both particles are born while their objects stand at (1, 2, 3). No frame runs afterwards, so
    // any change in world position comes from moving the object alone.
    system->Emit(1);
  }
  for (ParticleSystem* system : {&local, &world})
    system->gameObject().transform().SetPosition({5, 2, 3});
  EXPECT_EQ(local.WorldPosition(local.Particles()[0]), Vector3(5, 2, 3));
  EXPECT_EQ(world.WorldPosition(world.Particles()[0]), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace engine::testing

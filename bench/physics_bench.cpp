// Cost of one physics step of ten capsule runners, each casting the three
// downward rays of a ground check, on a floor of twenty boxes: through the
// engine's physics layer and on a bare Bullet world built the same way with
// Bullet's own algorithms, so the ratio of the two is what the layer adds or,
// where it meets capsules on boxes and rays on boxes in closed form, saves.
// Also the queries alone, whose heap allocations must be zero.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace {

int64_t Allocations() {
  return bench::AllocationCount();
}

constexpr float kStep = 0.02f;
constexpr int kRunners = 10;
constexpr int kFloorColumns = 4;
constexpr int kFloorRows = 5;
constexpr float kTile = 4.0f;
constexpr float kRunnerRadius = 0.4f;
constexpr float kRunnerHeight = 1.6f;  // centre 0.8 m above the floor: a 1 m ray reaches it
constexpr float kRayOffsets[3] = {-0.15f, 0.0f, 0.15f};
constexpr int kGroundLayer = 9;
constexpr int kRunnerLayer = 8;

// Floor tile centres (top face at y = 0) and runner positions (resting).
btVector3 TileCenter(int i) {
  // Columns sit at x = -6, -2, 2 and 6 and rows at z = 0 to 16 in steps of 4, so the tiles meet
  // edge to edge. Tile 7 is column 3, row 1: x = (3 - 1.5) * 4 = 6 and z = 4.
  return {(static_cast<float>(i % kFloorColumns) - 1.5f) * kTile, -0.5f,
          static_cast<float>(i / kFloorColumns) * kTile};
}
btVector3 RunnerStart(int i) {
  // Two rows of five, 2 m apart. The 0.3 keeps the rays off the tile seams at x = -4, 0 and 4:
  // runner 2 stands at x = 0.3 and casts at 0.15, 0.3 and 0.45, all on one tile, where without the
  // shift its middle ray would fall on the seam.
  return {(static_cast<float>(i % 5) - 2.0f) * 2.0f + 0.3f, kRunnerHeight * 0.5f,
          static_cast<float>(i / 5) * 6.0f + 1.0f};
}
engine::Vector3 ToVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

// --- through the engine ------------------------------------------------------

class GroundCheck : public engine::Component {
 public:
  int grounded = 0;  // rays that hit on the last check
  void FixedUpdate() override { Check(); }
  void Check() {
    grounded = 0;
    const engine::Vector3 centre = transform().Position();
    for (float dx : kRayOffsets) {
      // The comparison binds before the addition, so a ray adds 1 however many hits it returns and
      // a runner scores at most 3. The mask holds the ground layer alone, which keeps the runner's
      // own capsule, where the rays start, out of the result.
      grounded += engine::RaycastNonAlloc(engine(), centre + engine::Vector3(dx, 0, 0), engine::Vector3Down,
                                          1.0f, hits_, engine::LayerMask::Of({kGroundLayer}), false) > 0;
    }
  }

 private:
  // A member reused by each ray, so a check needs no buffer from the heap.
  std::array<engine::RaycastHit, 3> hits_{};
};

struct EngineScene {
  engine::Engine engine;
  // Not owned: the components belong to the objects in the engine's scene.
  std::vector<GroundCheck*> checks;

  EngineScene() {
    engine::Scene& scene = engine.GetScene();
    for (int i = 0; i < kFloorColumns * kFloorRows; ++i) {
      engine::GameObject& tile = scene.CreateObject("tile");
      tile.SetLayer(kGroundLayer);
      tile.transform().SetPosition(ToVec(TileCenter(i)));
      tile.AddComponent<engine::BoxCollider>().size = {kTile, 1, kTile};
    }
    for (int i = 0; i < kRunners; ++i) {
      engine::GameObject& runner = scene.CreateObject("runner");
      runner.SetLayer(kRunnerLayer);
      runner.transform().SetPosition(ToVec(RunnerStart(i)));
      auto& capsule = runner.AddComponent<engine::CapsuleCollider>();
      capsule.radius = kRunnerRadius;
      capsule.height = kRunnerHeight;
      runner.AddComponent<engine::Rigidbody>().SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
      checks.push_back(&runner.AddComponent<GroundCheck>());
    }
    // One simulated second before any measurement: it lets the runners settle, runs the ground
    // checks so that Grounded() has a result to give, and keeps the allocations of the first steps
    // out of the counts.
    for (int i = 0; i < 50; ++i)
      engine.Step(kStep);
  }
  int Grounded() const {
    int n = 0;
    for (const GroundCheck* c : checks)
      n += c->grounded;
    return n;
  }
};

void BM_PhysicsStepEngine(benchmark::State& state) {
  EngineScene scene;
  // Ten runners with three rays each must give 30. The test can come before the loop because the
  // constructor's steps have already run the checks; after an error here the loop body does not
  // run.
  if (scene.Grounded() != 3 * kRunners) state.SkipWithError("the ground checks do not all hit");
  const int64_t before = Allocations();
  for (auto _ : state)
    scene.engine.Step(kStep);
  state.counters["allocs_per_step"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStepEngine);

void BM_PhysicsGroundChecksEngine(benchmark::State& state) {
  EngineScene scene;
  const int64_t before = Allocations();
  for (auto _ : state) {
    for (GroundCheck* c : scene.checks)
      c->Check();
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
  // Tested after the loop, so it judges the result of the last timed check: a run whose rays
  // missed is reported as an error, not as a fast time.
  if (scene.Grounded() != 3 * kRunners) state.SkipWithError("the ground checks do not all hit");
}
BENCHMARK(BM_PhysicsGroundChecksEngine);

void BM_PhysicsOverlapSphere(benchmark::State& state) {
  EngineScene scene;
  // Room for more than the two expected colliders, so an unwanted third shows up in the count
  // instead of being cut off.
  std::array<engine::Collider*, 8> found{};
  const engine::Vector3 centre = ToVec(RunnerStart(1));
  int n = 0;
  const int64_t before = Allocations();
  for (auto _ : state) {
    n = engine::OverlapSphereNonAlloc(scene.engine, centre, 1.0f, found);
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["allocs_per_query"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
  // Runner 1 stands at (-1.7, 0.8, 1). The 1 m sphere cuts the floor's top in a circle of radius
  // 0.6, well inside the tile spanning x from -4 to 0, and the neighbouring capsules, 2 m away
  // with a radius of 0.4, stay 1.6 m off: two colliders in all.
  if (n != 2) state.SkipWithError("the overlap should find the runner and its floor tile");
}
BENCHMARK(BM_PhysicsOverlapSphere);

// --- bare Bullet ---------------------------------------------------------------

// Keeps up to three hits, as the engine's ground check buffer does.
struct GroundRayCallback : btCollisionWorld::RayResultCallback {
  int count = 0;
  btScalar fractions[3] = {};
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
    if (count < 3) fractions[count++] = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    // The closest fraction is never lowered from its initial 1, so Bullet keeps testing the full
    // length of the ray and also reports hits behind the first one. Hits are stored in the order
    // they are found, not by distance.
    return m_closestHitFraction;
  }
};

struct RawScene {
  static constexpr int kGround = 2;
  static constexpr int kRunner = 4;

  // Declaration order matters: the world keeps pointers to the four objects above it, and the
  // bodies point to the shapes, so what is pointed to must be built earlier and destroyed later.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape tileShape{btVector3(kTile * 0.5f, 0.5f, kTile * 0.5f)};
  // Bullet's capsule height is the cylinder between the two cap centres, so 1.6 - 2 * 0.4 = 0.8
  // gives a capsule 1.6 m tall. The box shape above likewise takes half extents, not full sizes.
  btCapsuleShape runnerShape{kRunnerRadius, kRunnerHeight - 2 * kRunnerRadius};
  std::vector<std::unique_ptr<btRigidBody>> tiles;
  std::vector<std::unique_ptr<btRigidBody>> runners;
  int grounded = 0;

  RawScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    for (int i = 0; i < kFloorColumns * kFloorRows; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &tileShape);
      info.m_startWorldTransform.setOrigin(TileCenter(i));
      tiles.emplace_back(new btRigidBody(info));
      // Group first, then the mask of groups it meets; a pair needs both sides to agree. Tiles (2,
      // mask 4) meet runners (4, mask 6), runners meet each other, and tiles never pair with
      // tiles.
      world.addRigidBody(tiles.back().get(), kGround, kRunner);
    }
    btVector3 inertia;
    runnerShape.calculateLocalInertia(1, inertia);
    for (int i = 0; i < kRunners; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &runnerShape, inertia);
      info.m_startWorldTransform.setOrigin(RunnerStart(i));
      runners.emplace_back(new btRigidBody(info));
      btRigidBody& body = *runners.back();
      body.setAngularFactor(btVector3(0, 0, 0));
      // Bullet scales angular velocity by (1 - damping) to the power of the time step, so this
      // value, about 0.0488, amounts to a decay of exp(-0.05 * dt).
      body.setDamping(0, 1 - std::exp(-0.05f));
      // Resting bodies would otherwise fall asleep after a while, and the timed steps would skip
      // the contact work they are meant to measure.
      body.setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(&body, kRunner, kGround | kRunner);
    }
    for (int i = 0; i < 50; ++i)
      Step();
  }
  // The body vectors are destroyed before the world, being declared after it, so the bodies have
  // to leave the world here or its own destructor would reach freed ones.
  ~RawScene() {
    for (auto& b : runners)
      world.removeRigidBody(b.get());
    for (auto& b : tiles)
      world.removeRigidBody(b.get());
  }

  void GroundChecks() {
    grounded = 0;
    for (const auto& body : runners) {
      const btVector3 centre = body->getWorldTransform().getOrigin();
      for (float dx : kRayOffsets) {
        const btVector3 from = centre + btVector3(dx, 0, 0);
        GroundRayCallback hits;
        // The tiles accept group 4 only, so a ray left in Bullet's default group 1 would miss
        // them. The mask of 2 in turn skips the runners, including the one the ray starts in.
        hits.m_collisionFilterGroup = kRunner;
        hits.m_collisionFilterMask = kGround;
        world.rayTest(from, from - btVector3(0, 1, 0), hits);
        grounded += hits.count > 0;
      }
    }
  }
  void Step() {
    GroundChecks();
    // The elapsed time equals the fixed step, so each call runs exactly one step of 0.02 s with
    // nothing left over to interpolate.
    world.stepSimulation(kStep, 1, kStep);
    for (const auto& body : runners)
      benchmark::DoNotOptimize(body->getWorldTransform());
  }
};

void BM_PhysicsStepRaw(benchmark::State& state) {
  RawScene scene;
  // The last step of the constructor has already filled in the count.
  if (scene.grounded != 3 * kRunners) state.SkipWithError("the ground checks do not all hit");
  const int64_t before = Allocations();
  for (auto _ : state)
    scene.Step();
  state.counters["allocs_per_step"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStepRaw);

void BM_PhysicsGroundChecksRaw(benchmark::State& state) {
  RawScene scene;
  const int64_t before = Allocations();
  for (auto _ : state)
    scene.GroundChecks();
  state.counters["allocs_per_step"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
  if (scene.grounded != 3 * kRunners) state.SkipWithError("the ground checks do not all hit");
}
BENCHMARK(BM_PhysicsGroundChecksRaw);

}  // namespace

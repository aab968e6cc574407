// Raycasts, sphere overlaps, collider bounds, compound bodies and static
// colliders that game code moves.

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

using PhysicsQueryTest = PhysicsTest;

// Three unit boxes on the +z axis (near faces at z = 1.5, 3.5, 5.5, layers
// 1, 2, 3) and a unit trigger box behind them (face at 7.5, layer 1).
class PhysicsRaycastTest : public PhysicsTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      GameObject& go = Box(names[i], {0, 0, 2.0f + 2.0f * static_cast<float>(i)}, {1, 1, 1});
      go.SetLayer(i + 1);
    }
    Box(names[3], {0, 0, 8}, {1, 1, 1}, /*trigger=*/true).SetLayer(1);
    Step();
  }

  // The object names of the hits, nearest first.
  std::vector<std::string> Cast(Vector3 origin, Vector3 direction, float maxDistance, size_t room,
                                LayerMask mask = LayerMask::All(), bool hitTriggers = true) {
    // The room argument shortens the span that the query may fill, which lets a test ask for a
    // small or empty buffer. It must not exceed 8, the size of the array, because first() requires
    // that.
    std::array<RaycastHit, 8> hits{};
    const int n = RaycastNonAlloc(engine, origin, direction, maxDistance, std::span(hits).first(room), mask,
                                  hitTriggers);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      out.push_back(hits[static_cast<size_t>(i)].collider->gameObject().Name());
      // The full hits are kept so that a test can check more than the names. Just the first n
      // slots are overwritten; those after them still hold hits of an earlier cast.
      last[static_cast<size_t>(i)] = hits[static_cast<size_t>(i)];
    }
    return out;
  }

  const char* names[4] = {"near", "middle", "far", "trigger"};
  std::array<RaycastHit, 8> last{};
};

TEST_F(PhysicsRaycastTest, ReportsHitsNearestFirstWithinFilters) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    float maxDistance;
    size_t room;
    LayerMask mask;
    bool hitTriggers;
    Names expected;
  };
  // The near faces at 1.5, 3.5, 5.5 and 7.5 m decide the distance cases: 1.4 falls short of the
  // first box, and 4 reaches the second but not the third. With room for two, the nearest two must
  // survive, whatever order the query meets them in.
  const Case cases[] = {
      {"all", 20, 8, LayerMask::All(), true, {"near", "middle", "far", "trigger"}},
      {"buffer smaller than the hits keeps the nearest", 20, 2, LayerMask::All(), true, {"near", "middle"}},
      {"layer mask", 20, 8, LayerMask::Of({2}), true, {"middle"}},
      {"layer mask with a trigger", 20, 8, LayerMask::Of({1, 3}), true, {"near", "far", "trigger"}},
      {"triggers skipped", 20, 8, LayerMask::All(), false, {"near", "middle", "far"}},
      {"too short", 1.4f, 8, LayerMask::All(), true, {}},
      {"stops at max distance", 4, 8, LayerMask::All(), true, {"near", "middle"}},
      {"no layer matches", 20, 8, LayerMask::Of({5}), true, {}},
      {"no room", 20, 0, LayerMask::All(), true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cast({0, 0, 0}, Vector3Forward, c.maxDistance, c.room, c.mask, c.hitTriggers), c.expected);
  }
  EXPECT_EQ(Cast({0, 0, 0}, Vector3Back, 20, 8), Names{});
  // A zero direction has no way to point, and the query answers it with no hits.
  EXPECT_EQ(Cast({0, 0, 0}, Vector3Zero, 20, 8), Names{});
}

TEST_F(PhysicsRaycastTest, HitsCarryPointNormalAndDistance) {
  // Distances are in metres along the ray, not in multiples of the direction vector: with a
  // direction of length 2 the first face is still reported at 1.5, not 0.75. The size check makes
  // sure that the four slots of last read below were filled by this cast.
  ASSERT_EQ(Cast({0.2f, 0.1f, 0}, {0, 0, 2}, 20, 8).size(), 4u);  // direction need not be unit length
  const float faces[] = {1.5f, 3.5f, 5.5f, 7.5f};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(last[static_cast<size_t>(i)].distance, faces[i], 1e-3f);
    EXPECT_NEAR(Distance(last[static_cast<size_t>(i)].point, Vector3(0.2f, 0.1f, faces[i])), 0, 1e-3f);
    EXPECT_NEAR(Distance(last[static_cast<size_t>(i)].normal, Vector3Back), 0, 1e-3f);
  }
  RaycastHit nearest;
  ASSERT_TRUE(Raycast(engine, {0, 0, 0}, Vector3Forward, 20, &nearest, LayerMask::Of({2, 3})));
  EXPECT_EQ(nearest.collider->gameObject().Name(), "middle");
  EXPECT_NEAR(nearest.distance, 3.5f, 1e-3f);
}

TEST_F(PhysicsRaycastTest, SkipsDisabledCollidersAndTheColliderTheRayStartsIn) {
  EXPECT_EQ(Cast({0, 0, 2}, Vector3Forward, 20, 8), (std::vector<std::string>{"middle", "far", "trigger"}));
  // A runner's ground check starts at its own centre, inside its own capsule.
  Runner("runner", {0, 3, 0}).GetComponent<Rigidbody>()->SetUseGravity(false);
  Ball("ball", {0, 3, 3}, 0.5f, false);
  // The ray at y = 3 runs above the row of boxes, whose tops are at 0.5, so it can meet just the
  // runner and the ball. Both were created after the last step, so a query must find new colliders
  // without waiting for one.
  EXPECT_EQ(Cast({0, 3, 0}, Vector3Forward, 20, 8), (std::vector<std::string>{"ball"}));
  EXPECT_EQ(Cast({0, 3, 3}, Vector3Back, 20, 8), (std::vector<std::string>{"runner"}));
  scene().Find("middle")->GetComponent<BoxCollider>()->SetEnabled(false);
  scene().Find("far")->SetActive(false);
  // No step runs between disabling, deactivating or destroying a box and the cast after it, so
  // each of these changes has to reach queries at once.
  EXPECT_EQ(Cast({0, 0, 0}, Vector3Forward, 20, 8), (std::vector<std::string>{"near", "trigger"}));
  scene().Destroy(*scene().Find("near"));
  EXPECT_EQ(Cast({0, 0, 0}, Vector3Forward, 20, 8), (std::vector<std::string>{"trigger"}));
}

// A runner's ground check on a long floor: Bullet's own ray test against a
// box went through a 400 m floor at about one point in a hundred.
TEST_F(PhysicsQueryTest, RaysDownALongFloorAlwaysHitItsTop) {
  Box("floor", {0, -0.5f, 800}, {10, 1, 1600});
  GameObject& slope = Box("slope", {30, 0, 800}, {10, 1, 1600});
  slope.transform().SetRotation(AngleAxis(10.0f, Vector3Forward));  // rolled 10 degrees about z
  Step();
  const Vector3 slopeUp = slope.transform().Up();
  int misses = 0;
  for (float z = 1; z < 1600; z += 0.37f) {
    for (const float x : {-2.3f, 0.13f, 1.7f}) {
      RaycastHit hit;
      if (!Raycast(engine, {x, 1, z}, Vector3Down, 1.2f, &hit) || std::abs(hit.distance - 1) > 1e-3f ||
          Distance(hit.normal, Vector3Up) > 1e-3f) {
        ++misses;
      }
      // The slope's top face, straight down its own up from 2 above its middle.
      const Vector3 from = slope.transform().Position() + slopeUp * 2.0f + slope.transform().Right() * x +
                           Vector3{0, 0, z - 800};
      if (!Raycast(engine, from, -slopeUp, 3, &hit) || std::abs(hit.distance - 1.5f) > 1e-3f ||
          Distance(hit.normal, slopeUp) > 1e-3f) {
        ++misses;
      }
    }
  }
  EXPECT_EQ(misses, 0);
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsEachTouchingColliderOnce) {
  // Around a unit sphere at the origin.
  GameObject& wall = Box("wall", {1.2f, 0, 0}, {1, 4, 4});  // overlapping over a wide face
  Box("corner", {1.3f, 1.3f, 0}, {1, 1, 1});                // box near, shape just out of reach
  GameObject& sensor = Box("sensor", {0, -1.2f, 0}, {1, 1, 1}, true);
  sensor.SetLayer(4);
  GameObject& body = Object("body", {-1.2f, 0, 0});
  body.AddComponent<SphereCollider>().radius = 0.5f;
  GameObject& arm = Object("arm", {0.3f, 0, 0.5f}, &body);
  arm.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
  auto& rb = body.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  Ball("distant", {5, 5, 5});
  Step();

  Collider* wallC = wall.GetComponent<Collider>();
  Collider* sensorC = sensor.GetComponent<Collider>();
  Collider* bodyC = body.GetComponent<Collider>();
  Collider* armC = arm.GetComponent<Collider>();
  struct Case {
    const char* name;
    size_t room;
    LayerMask mask;
    bool hitTriggers;
    std::vector<Collider*> expected;  // creation order
  };
  // The order is that of creation, not of distance, and a short buffer keeps the earliest. The
  // body's sphere and the arm's box are listed separately although they share one Rigidbody.
  const Case cases[] = {
      {"all", 8, LayerMask::All(), true, {wallC, sensorC, bodyC, armC}},
      {"triggers skipped", 8, LayerMask::All(), false, {wallC, bodyC, armC}},
      {"room for two keeps the earliest", 2, LayerMask::All(), true, {wallC, sensorC}},
      {"layer mask", 8, LayerMask::Of({4}), true, {sensorC}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<Collider*, 8> found{};
    const int n =
        OverlapSphereNonAlloc(engine, {0, 0, 0}, 1.0f, std::span(found).first(c.room), c.mask, c.hitTriggers);
    EXPECT_EQ(std::vector<Collider*>(found.begin(), found.begin() + n), c.expected);
  }
  EXPECT_EQ(armC->AttachedRigidbody(), &rb);
}

TEST_F(PhysicsQueryTest, QueriesSeeBodiesWhereTheLastStepLeftThem) {
  GameObject& ball = Ball("ball", {0, 0, 0}, 0.25f, false);
  ball.GetComponent<Rigidbody>()->SetVelocity({50, 0, 0});  // a metre per step
  Step(3);
  ASSERT_NEAR(ball.transform().Position().x, 3, 1e-4f);
  RaycastHit hit;
  EXPECT_TRUE(Raycast(engine, {3, 5, 0}, Vector3Down, 10, &hit));
  EXPECT_NEAR(hit.point.y, 0.25f, 1e-3f);
  // The ball was at x = 2 one step earlier, so a hit here would mean that the query still uses an
  // old position. With a radius of 0.25 the ball now spans x = 2.75 to 3.25 and cannot reach this
  // ray.
  EXPECT_FALSE(Raycast(engine, {2, 5, 0}, Vector3Down, 10));
  std::array<Collider*, 2> found{};
  EXPECT_EQ(OverlapSphereNonAlloc(engine, {3, 0.5f, 0}, 0.3f, found), 1);
}

TEST_F(PhysicsQueryTest, MovedStaticColliderIsFoundAtItsNewPlace) {
  struct Case {
    const char* name;
    bool bySync;  // else by a physics step
  };
  for (const Case c : {Case{"after a step", false}, Case{"after SyncTransforms", true}}) {
    SCOPED_TRACE(c.name);
    GameObject& crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    Step();
    ASSERT_TRUE(Raycast(engine, {0, 5, 0}, Vector3Down, 10));
    crate.transform().SetPosition({5, 0.5f, 0});
    if (c.bySync) {
      // A static collider has no body to carry it, so its new transform must be taken over either
      // by the next step or by this call, which does it without advancing the simulation.
      SyncTransforms(engine);
    } else {
      Step();
    }
    RaycastHit hit;
    ASSERT_TRUE(Raycast(engine, {5, 5, 0}, Vector3Down, 10, &hit));
    EXPECT_EQ(hit.collider, crate.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    // The old place must be empty too; a collider that was added at the new place without being
    // removed from the old one would be hit here.
    EXPECT_FALSE(Raycast(engine, {0, 5, 0}, Vector3Down, 10));
    std::array<Collider*, 2> found{};
    EXPECT_EQ(OverlapSphereNonAlloc(engine, {5, 0.5f, 0}, 0.1f, found), 1);
    scene().Destroy(crate);
    Step();
  }
}

// A static collider is pushed again only when its transform or its fields
// changed: every way either can change must still reach the world.
TEST_F(PhysicsQueryTest, AStaticColliderFollowsItsParentAndItsFields) {
  struct Case {
    const char* name;
    std::function<void(GameObject& holder, BoxCollider& box)> change;
    float x;    // where a ray from above now meets the box's top
    float top;  // at this height
  };
  const Case cases[] = {
      {"nothing", [](GameObject&, BoxCollider&) {}, 0, 1},
      {"its parent moved",
       [](GameObject& h, BoxCollider&) {
         h.transform().SetPosition({6, 0, 0});
       },
       6, 1},
      {"its parent scaled",
       [](GameObject& h, BoxCollider&) {
         h.transform().SetLocalScale({1, 3, 1});
       },
       0, 3},
      {"its size",
       [](GameObject&, BoxCollider& b) {
         b.size = {1, 4, 1};
       },
       0, 2.5f},
      {"its centre",
       [](GameObject&, BoxCollider& b) {
         b.center = {0, 1, 0};
       },
       0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& holder = Object("holder", {0, 0, 0});
    GameObject& crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.transform().SetParent(&holder.transform());
    BoxCollider& box = *crate.GetComponent<BoxCollider>();
    Step(2);
    c.change(holder, box);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Raycast(engine, {c.x, 10, 0}, Vector3Down, 20, &hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
    scene().Destroy(holder);
    Step();
  }
}

TEST_F(PhysicsQueryTest, CollidersOnChildObjectsJoinTheBodysShape) {
  Box("floor");
  // The child's collider exists before the body does and is adopted by it.
  GameObject& body = Object("body", {0, 3, 0});
  GameObject& foot = Object("foot", {0, -1, 0}, &body);
  foot.AddComponent<BoxCollider>();
  body.AddComponent<SphereCollider>();
  auto& rb = body.AddComponent<Rigidbody>();
  rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
  Log(body);
  Log(foot);

  StepSeconds(2.5f);
  // Resting on the foot: its bottom at y = 0 puts the body's origin at 1.5.
  EXPECT_NEAR(body.transform().Position().y, 1.5f, 0.02f);
  EXPECT_NEAR(foot.transform().Position().y, 0.5f, 0.02f);
  // Events go to the body's object, not to the collider's own.
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"body.CollisionEnter(floor)"}));

  RaycastHit hit;
  // The sphere is centred on the body at y = 1.5 with its surface at x = -0.5, so the ray from x =
  // -5 travels 4.5 m. The ray at y = 0.5 passes below it and meets the foot, whose collider still
  // reports the parent's Rigidbody.
  ASSERT_TRUE(Raycast(engine, {-5, 1.5f, 0}, Vector3Right, 10, &hit));
  EXPECT_EQ(hit.collider, body.GetComponent<SphereCollider>());
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
  ASSERT_TRUE(Raycast(engine, {-5, 0.5f, 0}, Vector3Right, 10, &hit));
  EXPECT_EQ(hit.collider, foot.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.collider->AttachedRigidbody(), &rb);

  // Without the body the colliders are static where they stand.
  scene().Destroy(rb);
  Step();
  EXPECT_EQ(foot.GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
  // Now static, the colliders follow the transform. The ray comes down on the sphere, whose top at
  // y = 2 is above the foot.
  body.transform().SetPosition({10, 1.5f, 0});
  Step();
  EXPECT_TRUE(Raycast(engine, {10, 5, 0}, Vector3Down, 10, &hit));
  EXPECT_EQ(hit.collider, body.GetComponent<SphereCollider>());
}

TEST_F(PhysicsQueryTest, RaysMeetATurnedBoxOnItsSlantedFace) {
  // A 2 m cube at x = 5 turned 45 degrees about y: its near corners stand at x = 5 - sqrt 2 and
  // z = +-sqrt 2, so a ray along +x at z = 0.5 meets the face between them at x = 5 - sqrt 2 + 0.5.
  GameObject& box = Box("turned", {5, 0, 0}, {2, 2, 2});
  box.transform().SetLocalEulerAngles({0, 45, 0});
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Raycast(engine, {0, 0, 0.5f}, Vector3Right, 10, &hit));
  const float expected = 5 - std::sqrt(2.0f) + 0.5f;
  EXPECT_NEAR(hit.distance, expected, 1e-3f);
  EXPECT_NEAR(Distance(hit.point, Vector3(expected, 0, 0.5f)), 0, 1e-3f);
  EXPECT_NEAR(Distance(hit.normal, Normalized(Vector3(-1, 0, 1))), 0, 1e-3f);
  EXPECT_FALSE(Raycast(engine, {0, 0, 1.5f}, Vector3Right, 10)) << "passes beside the corner at z = sqrt 2";
  EXPECT_FALSE(Raycast(engine, {0, 0, 0.5f}, Vector3Right, expected - 0.01f)) << "stops short of the face";
}

// Short rays (ground checks) and long ones take different ways through the
// broadphase; what they report must not tell which. A short ray reports
// exactly the hits of the same ray cast far, up to its own length.
TEST_F(PhysicsQueryTest, ShortRaysReportWhatLongOnesReportWithinTheirLength) {
  Box("floor", {0, -0.5f, 0}, {8, 1, 8}).SetLayer(1);
  Box("turned", {1, 0.6f, 1}, {0.8f, 0.4f, 1.2f}).transform().SetRotation(AngleAxis(30.0f, Vector3Up));
  Box("pad", {-1, 0.25f, -1}, {1, 0.5f, 1}, /*trigger=*/true).SetLayer(2);
  GameObject& runner = Runner("runner", {-1.2f, 1, 1});
  runner.SetLayer(3);
  Ball("ball", {0.8f, 0.5f, -1.1f}, 0.5f).SetLayer(3);
  Step(3);
  struct Filter {
    const char* name;
    LayerMask mask;
    bool hitTriggers;
    const Rigidbody* ignore;
  };
  const Filter filters[] = {
      {"everything", LayerMask::All(), true, nullptr},
      {"solid only", LayerMask::All(), false, nullptr},
      {"floor layer", LayerMask::Of({1}), true, nullptr},
      {"past the runner's own body", LayerMask::All(), true, runner.GetComponent<Rigidbody>()},
  };
  constexpr float kShort = 2.5f;
  int hitsSeen = 0;
  for (const Filter& f : filters) {
    SCOPED_TRACE(f.name);
    for (float x = -2; x <= 2; x += 0.45f) {
      for (float z = -2; z <= 2; z += 0.45f) {
        for (const Vector3 direction : {Vector3Down, Vector3{0.3f, -1, 0.2f}, Vector3{1, -0.2f, -0.4f}}) {
          const Vector3 origin{x, 1.3f, z};
          std::array<RaycastHit, 8> near{};
          std::array<RaycastHit, 8> far{};
          const int n =
              RaycastNonAlloc(engine, origin, direction, kShort, near, f.mask, f.hitTriggers, f.ignore);
          const int m = RaycastNonAlloc(engine, origin, direction, 50, far, f.mask, f.hitTriggers, f.ignore);
          int within = 0;
          while (within < m && far[static_cast<size_t>(within)].distance <= kShort)
            ++within;
          ASSERT_EQ(n, within) << x << ", " << z;
          for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
            EXPECT_EQ(near[i].collider, far[i].collider);
            // Bullet meets rounded shapes by iterations that end within a
            // tolerance of the ray's length, so the two differ in the last digits.
            EXPECT_NEAR(near[i].distance, far[i].distance, 1e-3f);
            EXPECT_NEAR(Distance(near[i].normal, far[i].normal), 0, 1e-3f);
          }
          hitsSeen += n;
        }
      }
    }
  }
  EXPECT_GT(hitsSeen, 300);  // the grid meets the shapes, not only empty space
}

TEST_F(PhysicsQueryTest, ARayPassesThroughEveryColliderOfTheBodyItIgnores) {
  // Two bodies stacked over a floor, each with a child box below it and a trigger that moves
  // with it; a ray from above meets them all unless one body is ignored.
  Box("floor");
  auto stacked = [&](std::string_view name, float y) -> Rigidbody& {
    GameObject& body = Object(name, {0, y, 0});
    body.AddComponent<SphereCollider>().radius = 0.4f;
    GameObject& foot = Object(std::string(name) + " foot", {0, -0.7f, 0}, &body);
    foot.AddComponent<BoxCollider>().size = {0.5f, 0.2f, 0.5f};
    GameObject& aura = Object(std::string(name) + " aura", {0, 0.6f, 0}, &body);
    auto& trigger = aura.AddComponent<SphereCollider>();
    trigger.radius = 0.1f;
    trigger.isTrigger = true;
    auto& rb = body.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    return rb;
  };
  Rigidbody& upper = stacked("upper", 6);
  Rigidbody& lower = stacked("lower", 3);
  Step();

  struct Case {
    const char* name;
    const Rigidbody* ignore;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"nothing ignored",
       nullptr,
       {"upper aura", "upper", "upper foot", "lower aura", "lower", "lower foot", "floor"}},
      {"the upper body", &upper, {"lower aura", "lower", "lower foot", "floor"}},
      {"the lower body", &lower, {"upper aura", "upper", "upper foot", "floor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<RaycastHit, 8> hits{};
    const int n =
        RaycastNonAlloc(engine, {0, 10, 0}, Vector3Down, 20, hits, LayerMask::All(), true, c.ignore);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
      names.push_back(hits[static_cast<size_t>(i)].collider->gameObject().Name());
    EXPECT_EQ(names, c.expected);
  }
}

TEST_F(PhysicsQueryTest, ABodysOnlyColliderMayMoveOffTheBodysOriginAndBack) {
  // One collider at the body's origin is the body's whole shape; moved off the origin it needs a
  // frame of its own, and back on it needs none again. The body rests accordingly each time, and
  // rays find the sphere where it is.
  Box("floor");
  GameObject& ball = Ball("ball", {0, 0.5f, 0});
  ball.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
  auto& sphere = *ball.GetComponent<SphereCollider>();
  struct Case {
    const char* name;
    Vector3 center;
    float startY;  // the body's origin is placed here with the change
    float restingY;
  };
  const Case cases[] = {
      {"at the origin", {0, 0, 0}, 0.5f, 0.5f},
      {"a metre up", {0, 1, 0}, 0.5f, -0.5f},
      {"back at the origin", {0, 0, 0}, 1.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sphere.center = c.center;
    ball.transform().SetPosition({0, c.startY, 0});
    StepSeconds(1.5f);
    EXPECT_NEAR(ball.transform().Position().y, c.restingY, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Raycast(engine, {-5, c.restingY + c.center.y, 0}, Vector3Right, 10, &hit));
    EXPECT_EQ(hit.collider, &sphere);
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
  }
}

TEST_F(PhysicsQueryTest, CostTrackingCountsStepsAndQueriesOnlyWhileOn) {
  Box("floor");
  Ball("ball", {0, 3, 0});
  auto query = [&] {
    Raycast(engine, {0, 5, 0}, Vector3Down, 10);
    std::array<Collider*, 2> found{};
    OverlapSphereNonAlloc(engine, {0, 0, 0}, 1, found);
  };
  Step(2);
  query();
  EXPECT_EQ(GetPhysicsCost(engine).steps, 0) << "off by default";
  EXPECT_EQ(GetPhysicsCost(engine).queries, 0);

  SetPhysicsCostTracking(engine, true);
  Step(3);
  query();
  query();
  const PhysicsCost on = GetPhysicsCost(engine);
  EXPECT_EQ(on.steps, 3);
  EXPECT_EQ(on.queries, 4);
  EXPECT_GT(on.stepSeconds, 0);
  EXPECT_GT(on.querySeconds, 0);

  SetPhysicsCostTracking(engine, false);
  Step();
  query();
  EXPECT_EQ(GetPhysicsCost(engine).steps, 0) << "turning it off or on starts from zero";
  EXPECT_EQ(GetPhysicsCost(engine).stepSeconds, 0);
}

TEST_F(PhysicsQueryTest, BoundsFollowScaleRotationAndCenter) {
  struct Case {
    const char* name;
    std::function<Collider&(GameObject&)> add;
    Vector3 scale;
    Quaternion rotation;
    Bounds expected;
  };
  const float h = 0.70710678f;
  const Case cases[] = {
      {"box turned a quarter about y",
       [](GameObject& go) -> Collider& {
         auto& b = go.AddComponent<BoxCollider>();
         b.size = {1, 2, 3};
         b.center = {0, 1, 0};
         return b;
       },
       {2, 1, 1},
       AngleAxis(90, Vector3Up),
       {{10, 1, 0}, {1.5f, 1, 1}}},
      {"unit box turned 45 degrees about z",
       [](GameObject& go) -> Collider& { return go.AddComponent<BoxCollider>(); },
       {1, 1, 1},
       AngleAxis(45, Vector3Forward),
       {{10, 0, 0}, {h, h, 0.5f}}},
      {"sphere takes the largest scale",
       [](GameObject& go) -> Collider& { return go.AddComponent<SphereCollider>(); },
       {1, -3, 2},
       QuaternionIdentity(),
       {{10, 0, 0}, {1.5f, 1.5f, 1.5f}}},
      {"capsule along x",
       [](GameObject& go) -> Collider& {
         auto& c = go.AddComponent<CapsuleCollider>();
         c.direction = 0;
         c.height = 3;
         return c;
       },
       {2, 1, 1},
       QuaternionIdentity(),
       {{10, 0, 0}, {3, 0.5f, 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& go = Object(c.name, {10, 0, 0});
    go.transform().SetLocalScale(c.scale);
    go.transform().SetRotation(c.rotation);
    const Collider& collider = c.add(go);
    const Bounds b = collider.Bounds();
    // The ground checks' shortcut to the bottom must agree to the last bit.
    EXPECT_EQ(collider.LowestY(), b.Min().y);
    EXPECT_NEAR(Distance(b.center, c.expected.center), 0, 1e-5f);
    EXPECT_NEAR(Distance(b.extents, c.expected.extents), 0, 1e-5f);
    EXPECT_TRUE(b.Contains(b.Max()));
    EXPECT_FALSE(b.Contains(b.Max() + Vector3(0, 1e-3f, 0)));
  }
}

}  // namespace
}  // namespace engine::testing

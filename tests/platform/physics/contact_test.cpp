// Contact events: collision begin, trigger enter/stay/exit, which pairings
// report, the order of delivery, callbacks that destroy or deactivate
// parties, and the layer collision matrix.

#include <algorithm>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

using PhysicsContactTest = PhysicsTest;

// The whole journal is compared, so a repeated enter or an exit while the ball rests fails the
// test just as a missing enter does. The floor was created before the ball, so its entry comes
// first.
TEST_F(PhysicsContactTest, CollisionEnterFiresOnceForBothPartiesWhileResting) {
  GameObject& floor = Box("floor");
  ContactLog& floorLog = Log(floor);
  GameObject& ball = Ball("ball", {0, 2, 0});
  ContactLog& ballLog = Log(ball);

  StepSeconds(3.0f);
  EXPECT_EQ(journal.entries,
            (std::vector<std::string>{"floor.CollisionEnter(ball)", "ball.CollisionEnter(floor)"}));

  ASSERT_EQ(ballLog.collisions.size(), 1u);
  const Collision& hit = ballLog.collisions[0];
  EXPECT_EQ(hit.collider, floor.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.gameObject, &floor);
  EXPECT_NEAR(Distance(hit.normal, Vector3Up), 0.0f, 0.01f);
  EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
  // Dropped from 1.5 m above the floor: about sqrt(2 g h) = 5.4 m/s on impact.
  EXPECT_NEAR(hit.relativeVelocity.y, 5.4f, 0.3f);

  ASSERT_EQ(floorLog.collisions.size(), 1u);
  // The floor sees the same contact mirrored. The normal points towards the receiver, up for the
  // ball and down for the floor, and the relative velocity is the other party's minus the
  // receiver's: 0 - (-5.4) = 5.4 for the ball, -5.4 - 0 = -5.4 for the floor.
  const Collision& seen = floorLog.collisions[0];
  EXPECT_EQ(seen.collider, ball.GetComponent<SphereCollider>());
  EXPECT_EQ(seen.rigidbody, ball.GetComponent<Rigidbody>());
  EXPECT_NEAR(Distance(seen.normal, Vector3Down), 0.0f, 0.01f);
  EXPECT_NEAR(seen.relativeVelocity.y, -5.4f, 0.3f);
}

TEST_F(PhysicsContactTest, TriggerEventsOfEachStep) {
  // A ball not under gravity flies along +z through a static 2 m trigger
  // cube; contacts are those of the poses each step starts from. Per step,
  // the events the gate receives, in order: E = enter, S = stay, X = exit.
  // The ball receives the same, each right after the gate (created first).
  struct Case {
    const char* name;
    float startZ;
    float speed;        // m/s: 50 is 1 m per step
    int disableGateAt;  // the step before which the gate is disabled, 0 = never
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      // In at z = -1, 0, 1 (a 0.5 m sphere reaches the faces at +-1.5).
      {"enters, stays three steps, leaves", -2, 50, 0, {"", "ES", "S", "S", "X", ""}},
      {"overlaps for one step only", -2.2f, 100, 0, {"", "ES", "X", ""}},
      // From z = -2.5 to 2.5: no step starts in the gate.
      {"crosses between two steps", -2.5f, 250, 0, {"", "", ""}},
      {"gate disabled while overlapping", -2, 50, 3, {"", "ES", "", "", "", ""}},
  };
  auto expand = [](const std::string& codes) {
    std::vector<std::string> out;
    for (char code : codes) {
      const std::string kind = code == 'E' ? "TriggerEnter" : code == 'S' ? "TriggerStay" : "TriggerExit";
      out.push_back("gate." + kind + "(ball)");
      out.push_back("ball." + kind + "(gate)");
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& gate = Box("gate", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
    Log(gate);
    GameObject& ball = Ball("ball", {0, 0, c.startZ}, 0.5f, /*gravity=*/false);
    Log(ball);
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetVelocity({0, 0, c.speed});
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const int step = static_cast<int>(i) + 1;
      SCOPED_TRACE("step " + std::to_string(step));
      if (step == c.disableGateAt) gate.GetComponent<BoxCollider>()->SetEnabled(false);
      journal.Clear();
      Step();
      EXPECT_EQ(journal.entries, expand(c.steps[i]));
    }
    // A trigger takes no part in the response.
    EXPECT_NEAR(rb.Velocity().z, c.speed, 1e-4f);
    scene().Destroy(gate);
    scene().Destroy(ball);
    Step();
  }
}

// In this table a trigger pairing reports as soon as one side has a Rigidbody, while two solid
// colliders report only when one side is dynamic. A static trigger and a static collider stay
// silent even when one is moved through the other.
TEST_F(PhysicsContactTest, WhichPairingsReport) {
  enum class Kind { Static, Kinematic, Dynamic };
  struct Case {
    const char* name;
    Kind still;
    bool stillIsTrigger;
    Kind mover;
    bool moverIsTrigger;
    const char* event;  // expected on both sides, or nullptr for nothing
  };
  const Case cases[] = {
      {"static trigger, kinematic body", Kind::Static, true, Kind::Kinematic, false, "Trigger"},
      {"kinematic trigger, static collider", Kind::Kinematic, true, Kind::Static, false, "Trigger"},
      {"kinematic body, kinematic trigger", Kind::Kinematic, false, Kind::Kinematic, true, "Trigger"},
      {"static trigger, static collider", Kind::Static, true, Kind::Static, false, nullptr},
      {"static collider, kinematic body", Kind::Static, false, Kind::Kinematic, false, nullptr},
      {"kinematic body, kinematic body", Kind::Kinematic, false, Kind::Kinematic, false, nullptr},
      {"static collider, dynamic body", Kind::Static, false, Kind::Dynamic, false, "Collision"},
  };
  auto make = [&](const char* name, Vector3 at, Kind kind, bool trigger) -> GameObject& {
    GameObject& go = Box(name, at, {1, 1, 1}, trigger);
    if (kind != Kind::Static) {
      auto& rb = go.AddComponent<Rigidbody>();
      rb.SetUseGravity(false);
      rb.SetKinematic(kind == Kind::Kinematic);
    }
    Log(go);
    return go;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.Clear();
    GameObject& still = make("still", {0, 0, 0}, c.still, c.stillIsTrigger);
    GameObject& mover = make("mover", {-3, 0, 0}, c.mover, c.moverIsTrigger);
    auto* moverBody = mover.GetComponent<Rigidbody>();
    // A static mover has no Rigidbody, so the pointer is used for the dynamic kind alone. At 0.1 m
    // per step it keeps the pace of the movers set by transform and meets the still box at x = -1
    // after about 20 steps.
    if (c.mover == Kind::Dynamic) moverBody->SetVelocity({5, 0, 0});
    for (int i = 1; i <= 60; ++i) {
      // Kinematic and static movers are moved by their transform.
      if (c.mover != Kind::Dynamic) mover.transform().SetPosition({-3 + 0.1f * static_cast<float>(i), 0, 0});
      Step();
    }
    if (!c.event) {
      // The streamed front() is evaluated only when the assertion fails, and then the journal has
      // at least one entry, so it is not called on an empty vector.
      EXPECT_TRUE(journal.entries.empty()) << journal.entries.front();
    } else if (std::string(c.event) == "Trigger") {
      for (const char* side : {"still", "mover"}) {
        const std::string other = std::string(side) == "still" ? "mover" : "still";
        const std::vector<std::string> seen = EntriesOf(side);
        ASSERT_GE(seen.size(), 3u) << side;
        EXPECT_EQ(seen.front(), std::string(side) + ".TriggerEnter(" + other + ")");
        EXPECT_EQ(seen.back(), std::string(side) + ".TriggerExit(" + other + ")");
        EXPECT_EQ(CountOf(std::string(side) + ".TriggerEnter(" + other + ")"), 1);
      }
    } else {
      EXPECT_EQ(journal.entries,
                (std::vector<std::string>{"still.CollisionEnter(mover)", "mover.CollisionEnter(still)"}));
    }
    // The next case builds objects with the same names at the same places, so both must be gone
    // first. Whatever this last step writes is dropped by the journal.Clear() at the top of the
    // loop.
    scene().Destroy(still);
    scene().Destroy(mover);
    Step();
  }
}

TEST_F(PhysicsContactTest, EventsOfOneStepFollowColliderCreationOrder) {
  // Created in the order b1, gate, b2, b3 but laid out right to left, so the
  // broadphase meets them in another order than creation.
  GameObject& b1 = Ball("b1", {0.7f, 0, 0}, 0.3f, false);
  GameObject& gate = Box("gate", {0, 0, 0}, {2, 2, 2}, true);
  GameObject& b2 = Ball("b2", {0, 0, 0}, 0.3f, false);
  GameObject& b3 = Ball("b3", {-0.7f, 0, 0}, 0.3f, false);
  for (GameObject* go : {&b3, &gate, &b1, &b2})
    Log(*go);

  Step();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{
                                 "b1.TriggerEnter(gate)",
                                 "gate.TriggerEnter(b1)",
                                 "b1.TriggerStay(gate)",
                                 "gate.TriggerStay(b1)",
                                 "gate.TriggerEnter(b2)",
                                 "b2.TriggerEnter(gate)",
                                 "gate.TriggerStay(b2)",
                                 "b2.TriggerStay(gate)",
                                 "gate.TriggerEnter(b3)",
                                 "b3.TriggerEnter(gate)",
                                 "gate.TriggerStay(b3)",
                                 "b3.TriggerStay(gate)",
                             }));
  journal.Clear();
  Step();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{
                                 "b1.TriggerStay(gate)",
                                 "gate.TriggerStay(b1)",
                                 "gate.TriggerStay(b2)",
                                 "b2.TriggerStay(gate)",
                                 "gate.TriggerStay(b3)",
                                 "b3.TriggerStay(gate)",
                             }));
}

TEST_F(PhysicsContactTest, CallbackDestroyingTheOtherObjectSkipsItsRemainingEvents) {
  GameObject& gate = Box("gate", {0, 0, 0}, {2, 2, 2}, true);
  GameObject& b1 = Ball("b1", {0.5f, 0, 0}, 0.3f, false);
  GameObject& b2 = Ball("b2", {-0.5f, 0, 0}, 0.3f, false);
  Log(b1);
  Log(b2);
  // The gate's first log destroys b1 on meeting it; the gate's second log
  // and b1 itself must then not hear of b1 at all.
  Log(gate).onTriggerEnter = [&](Collider& other) {
    if (&other.gameObject() == &b1) scene().Destroy(b1);
  };
  Log(gate);

  Step();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"gate.TriggerEnter(b1)", "gate.TriggerEnter(b2)",
                                                       "gate.TriggerEnter(b2)", "b2.TriggerEnter(gate)",
                                                       "gate.TriggerStay(b2)", "gate.TriggerStay(b2)",
                                                       "b2.TriggerStay(gate)"}));
  journal.Clear();
  Step(3);
  EXPECT_EQ(std::count_if(journal.entries.begin(), journal.entries.end(),
                          [](const std::string& e) { return e.find("b1") != std::string::npos; }),
            0);
  EXPECT_EQ(CountOf("gate.TriggerStay(b2)"), 6);
  EXPECT_EQ(scene().Find("b1"), nullptr);
}

TEST_F(PhysicsContactTest, CallbackDeactivatingItsOwnObjectEndsItsContactsSilently) {
  GameObject& gate = Box("gate", {0, 0, 0}, {2, 2, 2}, true);
  GameObject& b1 = Ball("b1", {0.5f, 0, 0}, 0.3f, false);
  GameObject& b2 = Ball("b2", {-0.5f, 0, 0}, 0.3f, false);
  Log(b1);
  Log(b2);
  Log(gate).onTriggerEnter = [&](Collider&) { gate.SetActive(false); };

  Step(3);
  // The rest of the step's events name the deactivated gate and are skipped;
  // its contacts end without exit events.
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"gate.TriggerEnter(b1)"}));

  journal.Clear();
  gate.GetComponent<ContactLog>()->onTriggerEnter = nullptr;
  gate.SetActive(true);
  Step();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"gate.TriggerEnter(b1)", "b1.TriggerEnter(gate)",
                                                       "gate.TriggerStay(b1)", "b1.TriggerStay(gate)",
                                                       "gate.TriggerEnter(b2)", "b2.TriggerEnter(gate)",
                                                       "gate.TriggerStay(b2)", "b2.TriggerStay(gate)"}));
}

TEST_F(PhysicsContactTest, DisablingAColliderDropsItsContactsWithoutExit) {
  GameObject& gate = Box("gate", {0, 0, 0}, {2, 2, 2}, true);
  Log(gate);
  GameObject& ball = Ball("ball", {0, 0, 0}, 0.3f, false);
  Log(ball);
  Step(2);
  ASSERT_EQ(CountOf("gate.TriggerStay(ball)"), 2);

  journal.Clear();
  ball.GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_FALSE(Raycast(engine, {0, 5, 0}, Vector3Down, 10, nullptr, LayerMask::All(), false));
  Step(3);
  EXPECT_TRUE(journal.entries.empty());

  ball.GetComponent<SphereCollider>()->SetEnabled(true);
  Step();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"gate.TriggerEnter(ball)", "ball.TriggerEnter(gate)",
                                                       "gate.TriggerStay(ball)", "ball.TriggerStay(gate)"}));
}

TEST_F(PhysicsContactTest, CompoundBodiesReportTheChildCollidersThatTouched) {
  // A platform with two pads, and a falling body with two feet of which only
  // one comes down on a pad.
  GameObject& platform = Object("platform", {0, 0, 0});
  for (const auto& [name, x] : {std::pair{"pad-left", -2.0f}, std::pair{"pad-right", 2.0f}}) {
    Object(name, {x, 0, 0}, &platform).AddComponent<BoxCollider>();
  }
  platform.AddComponent<Rigidbody>().SetKinematic(true);
  GameObject& walker = Object("walker", {0, 3, 0});
  for (const auto& [name, x] : {std::pair{"foot-near", 2.0f}, std::pair{"foot-far", 5.0f}}) {
    Object(name, {x, 0, 0}, &walker).AddComponent<BoxCollider>();
  }
  // Only foot-near comes down on a pad; foot-far spans x = 4.5 to 5.5 and hangs past the edge.
  // Without frozen rotation the walker would tip towards that side.
  walker.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
  ContactLog& platformLog = Log(platform);
  ContactLog& walkerLog = Log(walker);

  StepSeconds(2.0f);
  EXPECT_NEAR(walker.transform().Position().y, 1, 0.02f);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"platform.CollisionEnter(foot-near)",
                                                       "walker.CollisionEnter(pad-right)"}));
  ASSERT_EQ(walkerLog.collisions.size(), 1u);
  // The collider in an event is the child that touched, here pad-right as the journal shows, while
  // gameObject and rigidbody name the body that child belongs to.
  EXPECT_EQ(walkerLog.collisions[0].gameObject, &platform);
  EXPECT_EQ(walkerLog.collisions[0].rigidbody, platform.GetComponent<Rigidbody>());
  ASSERT_EQ(platformLog.collisions.size(), 1u);
  EXPECT_EQ(platformLog.collisions[0].gameObject, &walker);
}

TEST_F(PhysicsContactTest, TriggerOnAChildOfABodyMovesWithTheBody) {
  Box("post", {2, 0, 0}, {1, 10, 1});
  Log(*scene().Find("post"));
  GameObject& ball = Ball("ball", {0, 10, 0}, 0.5f, false);
  ball.GetComponent<Rigidbody>()->SetVelocity({0, -10, 0});
  GameObject& halo = Object("halo", {0, 0, 0}, &ball);
  auto& sensor = halo.AddComponent<SphereCollider>();
  sensor.radius = 2;
  sensor.isTrigger = true;
  Log(ball);
  Log(halo);

  Step(100);  // from y = 10 to y = -10, past the post standing from -5 to 5
  // The post is told of the halo, the object whose collider touched it. The halo's own side of the
  // event arrives at the ball, because that is where the Rigidbody sits.
  EXPECT_EQ(journal.entries.front(), "post.TriggerEnter(halo)");
  EXPECT_EQ(CountOf("ball.TriggerEnter(post)"), 1);
  EXPECT_EQ(CountOf("ball.TriggerExit(post)"), 1);
  EXPECT_EQ(CountOf("post.TriggerExit(halo)"), 1);
  EXPECT_TRUE(EntriesOf("halo").empty());  // the body's object receives
  // In while the halo's reach of 2 m spans the post's top or bottom: about
  // y in [-7, 7], 14 m at 10 m/s.
  const auto enter = std::find(journal.entries.begin(), journal.entries.end(), "ball.TriggerEnter(post)");
  const auto exit = std::find(journal.entries.begin(), journal.entries.end(), "ball.TriggerExit(post)");
  const int inSteps = journal.steps[static_cast<size_t>(exit - journal.entries.begin())] -
                      journal.steps[static_cast<size_t>(enter - journal.entries.begin())];
  // The halo's centre passes 1.5 m from the post's face, so its 2 m radius reaches sqrt(4 - 2.25)
  // = 1.32 m beyond each end of the post. That makes 12.6 m of overlap at 0.2 m per step, about 63
  // steps.
  EXPECT_NEAR(inSteps, 60, 8);
}

TEST_F(PhysicsContactTest, IgnoredLayerPairsNeitherCollideNorReport) {
  constexpr int kBall = 8;
  constexpr int kFloor = 9;
  struct Case {
    const char* name;
    bool ignoreWhileResting;  // else before the drop
  };
  for (const Case c : {Case{"set before the drop", false}, Case{"set while resting", true}}) {
    SCOPED_TRACE(c.name);
    journal.Clear();
    GameObject& floor = Box("floor");
    floor.SetLayer(kFloor);
    GameObject& catcher = Box("catcher", {0, -5.5f, 0});  // on layer 0, still collides
    GameObject& ball = Ball("ball", {0, 1, 0});
    ball.SetLayer(kBall);
    Log(ball);
    if (c.ignoreWhileResting) {
      StepSeconds(1.0f);
      ASSERT_NEAR(ball.transform().Position().y, 0.5f, 0.02f);
      ASSERT_EQ(CountOf("ball.CollisionEnter(floor)"), 1);
    }
    // In the second case the contact already exists, so the change has to release a ball that is
    // at rest, not merely prevent new contacts.
    IgnoreLayerCollision(engine, kFloor, kBall);
    // Set as floor and ball but asked as ball and floor: the pair has no order. The ball's other
    // pairs must stay untouched, since the catcher on layer 0 has to stop it.
    EXPECT_TRUE(GetIgnoreLayerCollision(engine, kBall, kFloor));
    EXPECT_FALSE(GetIgnoreLayerCollision(engine, kBall, kBall));
    EXPECT_FALSE(GetIgnoreLayerCollision(engine, kBall, 0));
    StepSeconds(3.0f);
    // The catcher's top is at y = -5 and the ball's radius is 0.5, hence -4.5. The fall takes
    // about one of the three seconds.
    EXPECT_NEAR(ball.transform().Position().y, -4.5f, 0.02f);
    EXPECT_EQ(CountOf("ball.CollisionEnter(catcher)"), 1);
    EXPECT_EQ(CountOf("ball.CollisionEnter(floor)"), c.ignoreWhileResting ? 1 : 0);

    // Both cases share one engine, so the pair is restored here; otherwise the next ball would
    // fall through the floor before it could rest on it.
    IgnoreLayerCollision(engine, kBall, kFloor, false);
    EXPECT_FALSE(GetIgnoreLayerCollision(engine, kFloor, kBall));
    for (GameObject* go : {&floor, &catcher, &ball})
      scene().Destroy(*go);
    Step();
  }
  // Out-of-range layers are ignored rather than trusted.
  IgnoreLayerCollision(engine, 40, -1);
  EXPECT_FALSE(GetIgnoreLayerCollision(engine, 40, -1));
}

}  // namespace
}  // namespace engine::testing

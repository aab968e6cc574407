// Rigidbody behaviour through the engine: gravity and resting contact, the
// kinematic switch, force modes, drag, constraints, teleports and kinematic
// bodies driven by their transform or by MovePosition.

#include <cmath>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

using PhysicsRigidbodyTest = PhysicsTest;

// One body to drop. addShape runs before the Rigidbody is added and may also scale the object, so
// restY is half the shape's height after scaling: the default capsule is 2 m tall and rests at 1.
struct RestCase {
  const char* name;
  std::function<void(GameObject&)> addShape;
  float restY;  // centre height when resting on the floor top at y = 0
};

// Bodies of every shape fall in one run, 3 m apart along x so that they never touch. bodies[i]
// belongs to cases[i], so both must stay in the same order.
TEST_F(PhysicsRigidbodyTest, FallsUnderGravityAndComesToRestOnAFloor) {
  const RestCase cases[] = {
      {"sphere", [](GameObject& go) { go.AddComponent<SphereCollider>().radius = 0.5f; }, 0.5f},
      {"capsule", [](GameObject& go) { go.AddComponent<CapsuleCollider>(); }, 1.0f},
      {"scaled box",
       [](GameObject& go) {
         // Halving the y scale makes the unit box 0.5 m high, so its centre comes to rest at 0.25.
         go.transform().SetLocalScale({1, 0.5f, 1});
         go.AddComponent<BoxCollider>();
       },
       0.25f},
  };
  Box("floor");
  float x = 0;
  std::vector<GameObject*> bodies;
  for (const RestCase& c : cases) {
    GameObject& go = Object(c.name, {x, 3, 0});
    c.addShape(go);
    go.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
    bodies.push_back(&go);
    x += 3;
  }

  // Ten steps. The closed form drops 0.196 m, while an integrator that updates velocity before
  // position drops 9.81 * 0.0004 * 55 = 0.216 m. The gap of 0.02 fits the tolerance of 0.03 used
  // below.
  StepSeconds(0.2f);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Free fall: 3 - g t²/2 at t = 0.2 s, give or take the integrator's one step.
    EXPECT_NEAR(bodies[i]->transform().Position().y, 3.0f - 0.5f * 9.81f * 0.04f, 0.03f);
  }

  StepSeconds(3.0f);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const auto& rb = *bodies[i]->GetComponent<Rigidbody>();
    EXPECT_NEAR(bodies[i]->transform().Position().y, cases[i].restY, 0.02f);
    EXPECT_LT(Magnitude(rb.Velocity()), 0.05f);
    // Compared exactly: the transform has to hold the very position the body reports, not one near
    // it.
    EXPECT_EQ(bodies[i]->transform().Position(), rb.Position());
  }
}

TEST_F(PhysicsRigidbodyTest, KinematicSwitchHoldsTheBodyAndReleasesIt) {
  struct Case {
    const char* name;
    bool kinematicAtStart;
  };
  // Both cases use the same spot, so each ends by destroying its object and stepping once before
  // the next is built there.
  for (const Case c : {Case{"dynamic at start", false}, Case{"kinematic at start", true}}) {
    SCOPED_TRACE(c.name);
    GameObject& go = Object(c.name, {0, 10, 0});
    go.AddComponent<SphereCollider>();
    // Built inactive, so the field is read when the body enters the world.
    go.SetActive(false);
    auto& rb = go.AddComponent<Rigidbody>();
    rb.isKinematic = c.kinematicAtStart;
    go.SetActive(true);

    // Only the dynamic case gains speed before it is held. The checks below then show that the
    // switch drops that speed as well as stopping the fall.
    if (!c.kinematicAtStart) {
      StepSeconds(0.2f);
      EXPECT_LT(go.transform().Position().y, 9.9f);
      rb.SetKinematic(true);
    }
    const Vector3 held = go.transform().Position();
    StepSeconds(1.0f);
    EXPECT_TRUE(rb.IsKinematic());
    EXPECT_NEAR(Distance(go.transform().Position(), held), 0.0f, 1e-5f);
    EXPECT_NEAR(Magnitude(rb.Velocity()), 0.0f, 1e-5f);

    rb.SetKinematic(false);
    // Released from rest, 25 steps fall 9.81 * 0.0004 * 325 = 1.275 m when velocity is updated
    // first, against 1.226 m by the formula. That uses up nearly all of the 0.05 tolerance, so a
    // longer fall needs a wider one. Speed left over from before the hold would miss by far more.
    StepSeconds(0.5f);
    EXPECT_NEAR(go.transform().Position().y, held.y - 0.5f * 9.81f * 0.25f, 0.05f);
    EXPECT_NEAR(rb.Velocity().y, -9.81f * 0.5f, 0.05f);
    scene().Destroy(go);
    Step();
  }
}

// Velocity change ignores mass and impulse divides by it, so 4 on a mass of 8 gives 0.5. Force and
// acceleration also multiply by the step: 400 / 8 * 0.02 and 50 * 0.02 both give 1.
TEST_F(PhysicsRigidbodyTest, ForceModesChangeVelocityByTheirRule) {
  struct Case {
    const char* name;
    ForceMode mode;
    float mass;
    float push;
    float expectedVelocity;  // after one step
  };
  const Case cases[] = {
      {"velocity change, light", ForceMode::VelocityChange, 1, 2, 2},
      {"velocity change, heavy", ForceMode::VelocityChange, 8, 2, 2},
      {"impulse, light", ForceMode::Impulse, 1, 4, 4},
      {"impulse, heavy", ForceMode::Impulse, 8, 4, 0.5f},
      {"force, heavy", ForceMode::Force, 8, 400, 400.0f / 8 * kStep},
      {"acceleration, heavy", ForceMode::Acceleration, 8, 50, 50 * kStep},
  };
  float z = 0;
  std::vector<Rigidbody*> bodies;
  for (const Case& c : cases) {
    GameObject& go = Ball(c.name, {0, 0, z}, 0.5f, /*gravity=*/false);
    auto& rb = *go.GetComponent<Rigidbody>();
    rb.SetMass(c.mass);
    // Pushed before the body has taken its first step, so the push has to be kept until that step
    // applies it.
    rb.AddForce({c.push, 0, 0}, c.mode);
    bodies.push_back(&rb);
    z += 3;
  }
  Step();
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(bodies[i]->Velocity().x, cases[i].expectedVelocity, 1e-4f);
    EXPECT_NEAR(bodies[i]->Velocity().y, 0.0f, 1e-6f);
  }
  // A force lasts one step only.
  Step();
  // Index 4 is the heavy force case, so reordering the table changes what is checked here. A force
  // still acting would have raised the speed from 1 to 2.
  EXPECT_NEAR(bodies[4]->Velocity().x, cases[4].expectedVelocity, 1e-4f);
}

// Ball leaves gravity on, so the exact comparison at the end also shows that a kinematic body does
// not fall.
TEST_F(PhysicsRigidbodyTest, KinematicBodiesIgnoreForcesAndVelocities) {
  GameObject& go = Ball("held", {0, 5, 0});
  auto& rb = *go.GetComponent<Rigidbody>();
  rb.SetKinematic(true);
  rb.AddForce({0, 10, 0}, ForceMode::VelocityChange);
  rb.SetVelocity({3, 0, 0});
  Step(5);
  EXPECT_EQ(go.transform().Position(), Vector3(0, 5, 0));
}

// The speed after one second is 10 * e^-drag. Scaling by (1 - drag * step) each step would give
// 3.64 instead of 3.68 for a drag of 1, which the tolerance of 0.01 tells apart.
TEST_F(PhysicsRigidbodyTest, DragDecaysSpeedExponentially) {
  struct Case {
    float drag;
    float speedAfterOneSecond;
  };
  const Case cases[] = {{0, 10}, {1, 10 * std::exp(-1.0f)}, {3, 10 * std::exp(-3.0f)}};
  std::vector<Rigidbody*> bodies;
  float z = 0;
  for (const Case& c : cases) {
    auto& rb = *Ball("ball", {0, 0, z}, 0.5f, false).GetComponent<Rigidbody>();
    rb.SetDrag(c.drag);
    rb.SetVelocity({10, 0, 0});
    bodies.push_back(&rb);
    z += 3;
  }
  StepSeconds(1.0f);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].drag);
    EXPECT_NEAR(bodies[i]->Velocity().x, cases[i].speedAfterOneSecond, 0.01f);
  }
}

TEST_F(PhysicsRigidbodyTest, ConstraintsFreezeTheirAxes) {
  Box("floor");
  const Quaternion tilted = AngleAxis(30, Vector3Forward);

  // A box dropped on its edge topples flat unless its rotation is frozen.
  GameObject& frozen = Object("frozen", {0, 2, 0});
  frozen.transform().SetRotation(tilted);
  frozen.AddComponent<BoxCollider>();
  frozen.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
  GameObject& free = Object("free", {4, 2, 0});
  free.transform().SetRotation(tilted);
  free.AddComponent<BoxCollider>();
  free.AddComponent<Rigidbody>();

  // Position axes: a frozen axis keeps its coordinate whatever the velocity.
  GameObject& slider = Ball("slider", {-4, 5, 0});
  auto& sliderBody = *slider.GetComponent<Rigidbody>();
  sliderBody.constraints = RigidbodyConstraints::FreezePositionX;  // picked up at the next step
  GameObject& hover = Ball("hover", {-8, 5, 0});
  hover.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionY);

  // This step lets the constraints field written above take effect before the slider is given a
  // velocity along its frozen axis.
  Step();
  sliderBody.SetVelocity({3, 0, 2});
  StepSeconds(2.0f);

  EXPECT_LT(Angle(frozen.transform().Rotation(), tilted), 0.01f);
  // Falling flat from a 30 degree tilt turns the box by about 30 degrees, so 20 is enough to prove
  // that it toppled.
  EXPECT_GT(Angle(free.transform().Rotation(), tilted), 20.0f);
  EXPECT_FLOAT_EQ(slider.transform().Position().x, -4);
  // Unhindered, 2 m/s for two seconds would carry the slider 4 m. The lower limit leaves room for
  // what it loses on landing.
  EXPECT_GT(slider.transform().Position().z, 2.5f);
  EXPECT_FLOAT_EQ(hover.transform().Position().y, 5);
  EXPECT_EQ(sliderBody.Velocity().x, 0);
}

// A free box tumbling about no axis of symmetry keeps its angular momentum,
// not its angular velocity; and a body set spinning after it was still turns
// the same way.
TEST_F(PhysicsRigidbodyTest, ATumblingBodyKeepsItsAngularMomentum) {
  const Vector3 size{1, 2, 3};
  const float m = 1;
  // Moments of a solid box about its own axes, here 13/12, 10/12 and 5/12. They differ on purpose,
  // since equal ones would not tumble. The mass scales both sides of the check below and cancels
  // out.
  const Vector3 inertia = Vector3{size.y * size.y + size.z * size.z, size.x * size.x + size.z * size.z,
                                  size.x * size.x + size.y * size.y} *
                          (m / 12);
  // The moments hold only in the box's own axes, so the world angular velocity is turned into
  // them, multiplied per axis and turned back. Momentum can be compared between steps only in
  // world axes.
  auto momentum = [&](const Rigidbody& rb) {
    const Quaternion r = rb.transform().Rotation();
    const Vector3 local = Rotate(glm::inverse(r), rb.AngularVelocity());
    return Rotate(r, inertia * local);
  };
  struct Case {
    const char* name;
    int stillSteps;  // steps at rest before the spin is set
  };
  const Case cases[] = {{"spinning from the start", 0}, {"set spinning after resting", 5}};
  const Vector3 spin{1.5f, 0.4f, 0.9f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& go = Object(c.name, {0, 10, 0});
    go.AddComponent<BoxCollider>().size = size;
    auto& rb = go.AddComponent<Rigidbody>();
    // Gravity and angular drag are off so that nothing but the tumbling itself can change the
    // spin.
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    Step(1 + c.stillSteps);
    rb.SetAngularVelocity(spin);
    Step();
    const Vector3 before = momentum(rb);
    StepSeconds(1.0f);
    // Turning at a fixed rate instead would move it by about half its size.
    EXPECT_LT(Distance(momentum(rb), before), 0.05f * Magnitude(before));
    // Guards the check above: the angular velocity must really have wandered while the momentum
    // stayed.
    EXPECT_GT(Distance(rb.AngularVelocity(), spin), 0.2f);
    scene().Destroy(go);
    Step();
  }
}

TEST_F(PhysicsRigidbodyTest, MovingTheTransformTeleportsADynamicBodyKeepingItsVelocity) {
  GameObject& go = Ball("ball", {0, 0, 0}, 0.5f, false);
  auto& rb = *go.GetComponent<Rigidbody>();
  rb.SetVelocity({2, 0, 0});
  Step(5);
  go.transform().SetPosition({10, 3, 0});
  Step();
  // The step starts from the written position and then moves on by one step's travel, 2 * 0.02 =
  // 0.04.
  EXPECT_NEAR(go.transform().Position().x, 10 + 2 * kStep, 1e-4f);
  EXPECT_NEAR(go.transform().Position().y, 3, 1e-5f);
  EXPECT_NEAR(rb.Velocity().x, 2, 1e-5f);
  EXPECT_EQ(rb.Position(), go.transform().Position());
}

TEST_F(PhysicsRigidbodyTest, GravityIsSettablePerEngineAndOptionalPerBody) {
  EXPECT_EQ(Gravity(engine), Vector3(0, -9.81f, 0));
  auto& falling = *Ball("falling", {0, 0, 0}).GetComponent<Rigidbody>();
  auto& floating = *Ball("floating", {5, 0, 0}, 0.5f, false).GetComponent<Rigidbody>();
  SetGravity(engine, {0, 0, -5});
  StepSeconds(1.0f);
  EXPECT_NEAR(falling.Velocity().z, -5, 1e-3f);
  EXPECT_NEAR(falling.Velocity().y, 0, 1e-6f);
  EXPECT_EQ(floating.Velocity(), Vector3Zero);
  floating.useGravity = true;  // a field write is picked up at the next step
  // Fifty steps of 5 * 0.02 add up to 5. Gravity starting even one step late would leave 4.9 and
  // fail.
  StepSeconds(1.0f);
  EXPECT_NEAR(floating.Velocity().z, -5, 1e-3f);
}

TEST_F(PhysicsRigidbodyTest, KinematicChildFollowsItsMovingParent) {
  GameObject& carrier = Object("carrier", {0, 0, 0});
  GameObject& deck = Object("deck", {0, 1, 0}, &carrier);
  deck.AddComponent<BoxCollider>().size = {2, 0.2f, 2};
  deck.AddComponent<Rigidbody>().SetKinematic(true);
  auto& rb = *deck.GetComponent<Rigidbody>();

  for (int i = 1; i <= 20; ++i) {
    // Only the parent is moved, 0.25 m before each step, and the deck's body has to pick that up
    // through its transform. After 20 steps it stands at x = 5.
    carrier.transform().SetPosition({0.25f * static_cast<float>(i), 0, 0});
    Step();
  }
  EXPECT_NEAR(Distance(rb.Position(), Vector3(5, 1, 0)), 0, 1e-5f);
  RaycastHit hit;
  ASSERT_TRUE(Raycast(engine, {5, 5, 0}, Vector3Down, 10, &hit));
  EXPECT_EQ(hit.collider, deck.GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.point.y, 1.1f, 1e-3f);
  EXPECT_FALSE(Raycast(engine, {0, 5, 0}, Vector3Down, 10));
}

TEST_F(PhysicsRigidbodyTest, MovePositionSweepsAKinematicBodyThatPushesDynamicOnes) {
  Box("floor");
  GameObject& pusher = Object("pusher", {-3, 0.5f, 0});
  pusher.AddComponent<BoxCollider>();
  auto& rb = pusher.AddComponent<Rigidbody>();
  rb.SetKinematic(true);
  GameObject& ball = Ball("ball", {0, 0.5f, 0});
  Step(10);

  rb.MovePosition({-2.9f, 0.5f, 0});
  EXPECT_EQ(pusher.transform().Position().x, -3);  // written by the step, not at once
  Step();
  EXPECT_NEAR(pusher.transform().Position().x, -2.9f, 1e-6f);
  // The target moves 0.1 m per step, so the box travels at 5 m/s and ends at -3 + 4 = 1.
  for (int i = 2; i <= 40; ++i) {
    rb.MovePosition({-3 + 0.1f * static_cast<float>(i), 0.5f, 0});
    Step();
  }
  EXPECT_NEAR(pusher.transform().Position().x, 1, 1e-5f);
  // The pusher's front face ends at 1.5, so a ball touching it would be centred at 2. The limit
  // only asks that it was clearly pushed away from 0.
  EXPECT_GT(ball.transform().Position().x, 1.4f);
}

TEST_F(PhysicsRigidbodyTest, ColliderBottomIsTheLowestReachOfTheBodysOwnSolidColliders) {
  // A sphere (radius 0.5) at y = 3 with a 0.2 m thick foot child a metre below, a trigger
  // lower still and a disabled box lowest of all: only the sphere and the foot count.
  GameObject& body = Object("body", {0, 3, 0});
  body.AddComponent<SphereCollider>().radius = 0.5f;
  auto& rb = body.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  // The argument is what comes back when no collider counts. -7 lies far from every real result,
  // so a wrong fallback shows at once.
  EXPECT_NEAR(rb.ColliderBottom(-7), 2.5f, 1e-5f);
  GameObject& foot = Object("foot", {0, -1, 0}, &body);
  foot.AddComponent<BoxCollider>().size = {0.5f, 0.2f, 0.5f};
  GameObject& aura = Object("aura", {0, -2, 0}, &body);
  auto& trigger = aura.AddComponent<SphereCollider>();
  trigger.isTrigger = true;
  GameObject& spare = Object("spare", {0, -3, 0}, &body);
  spare.AddComponent<BoxCollider>().SetEnabled(false);
  // The foot is centred at y = 2 and reaches 0.1 below that. It counts as soon as it is added,
  // with no step in between.
  EXPECT_NEAR(rb.ColliderBottom(-7), 1.9f, 1e-5f);
  body.transform().SetPosition({0, 5, 0});
  EXPECT_NEAR(rb.ColliderBottom(-7), 3.9f, 1e-5f) << "as the transforms stand, before any step";

  GameObject& bare = Object("bare", {0, 0, 0});
  EXPECT_EQ(bare.AddComponent<Rigidbody>().ColliderBottom(-7), -7) << "no collider of its own";
}

}  // namespace
}  // namespace engine::testing

// The closed-form capsule-box contact against Bullet's own convex-convex
// search, which it stands in for: the same contact for every pose where it
// answers, the pair left to Bullet where it must not, and whole bare-Bullet
// scenes that move the same with it as without it.

#include "platform/physics/capsule_box_collision.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace engine::physics_detail {
namespace {

// Pi / 180, because btQuaternion takes its angle in radians while the tables below are written in
// degrees.
constexpr float kDegree = 0.017453292f;

// The axis is normalized here, so a case may pass a plain direction such as {1, 0, 1}; it must not
// be zero. With 0 degrees the rotation is the identity whatever the axis, which is why the two
// trailing arguments can be left out.
btTransform Pose(btVector3 position, btVector3 axis = {0, 1, 0}, float degrees = 0) {
  return btTransform(btQuaternion(axis.normalized(), degrees * kDegree), position);
}

// Bullet's search as its convex-convex algorithm runs it, shape A first.
struct SearchResult {
  // Check this before reading the rest: btVector3's default constructor sets nothing, so without a
  // result the normal and point carry no meaning.
  bool found = false;
  btVector3 normalOnB;
  btVector3 pointOnB;
  btScalar distance = 0;
};

// The simplex and penetration solvers are locals, so no state from an earlier pose leaks into a
// search. GJK handles shapes that are apart or overlap only within their margins, and the
// penetration solver takes over for deeper overlap. The input's distance limit stays at its very
// large default, so a far pair still yields a result.
SearchResult Search(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                    const btTransform& poseB) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver penetration;
  btGjkPairDetector detector(&a, &b, &simplex, &penetration);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = poseA;
  input.m_transformB = poseB;
  btPointCollector out;
  detector.getClosestPoints(input, out, nullptr);
  return {out.m_hasResult, out.m_normalOnBInWorld, out.m_pointInWorld, out.m_distance};
}

// Bullet's search with the shapes in the order the closed form was asked for.
SearchResult SearchInOrder(const btCapsuleShape& capsule, const btTransform& capsulePose,
                           const btBoxShape& box, const btTransform& boxPose, bool capsuleIsA) {
  // Normal and point are both reported for the second shape, so swapping the arguments reverses
  // the normal and moves the point to the other surface. The result is therefore comparable only
  // with a closed-form call given the same capsuleIsA.
  return capsuleIsA ? Search(capsule, capsulePose, box, boxPose) : Search(box, boxPose, capsule, capsulePose);
}

struct ContactCase {
  const char* name;
  btTransform capsulePose;
  btVector3 boxHalf;
  btTransform boxPose;
  bool decided;  // whether the closed form answers, or leaves the pair to Bullet
};

TEST(CapsuleBoxContactTest, MatchesBulletsSearchWhereverItAnswers) {
  // Half extents: centred at y = -0.5, this box has its top face at y = 0.
  const btVector3 floor(20, 0.5f, 20);
  const ContactCase cases[] = {
      {"upright, resting on a face", Pose({1, 1.5f, 2}), floor, Pose({0, -0.5f, 0}), true},
      {"upright, sunk a little into a face", Pose({1, 1.47f, 2}), floor, Pose({0, -0.5f, 0}), true},
      {"upright, just above a face", Pose({1, 1.51f, 2}), floor, Pose({0, -0.5f, 0}), true},
      {"upright, over an edge", Pose({20.2f, 1.45f, 2}), floor, Pose({0, -0.5f, 0}), true},
      {"upright, over a corner", Pose({20.2f, 1.45f, 20.1f}), floor, Pose({0, -0.5f, 0}), true},
      {"tilted, lower end on a face", Pose({0, 1.4f, 0}, {1, 0, 0}, 30), floor, Pose({0, -0.5f, 0}), true},
      {"lying across a narrow beam",
       Pose({0, 0.8f, 0}, {0, 0, 1}, 80),
       {0.2f, 0.2f, 3},
       Pose({0, 0, 0}),
       true},
      {"leaning beside a turned box",
       Pose({1.2f, 0.3f, 0.4f}, {1, 0, 0}, 20),
       {0.5f, 1, 0.5f},
       Pose({0, 0, 0}, {0, 1, 0}, 35),
       true},
      {"under a box tipped on two axes",
       Pose({0.3f, -1.45f, 0.1f}),
       {1, 0.5f, 1},
       Pose({0, 0, 0}, {1, 0, 1}, 20),
       true},
      {"far from the box", Pose({5, 5, 5}), {1, 1, 1}, Pose({0, 0, 0}), true},
      {"deep inside a trigger volume", Pose({0, 0.2f, 0}), {2, 2, 2}, Pose({0, 0, 0}), false},
      {"upright against a wall face", Pose({1.3f, 0, 0}), {1, 3, 1}, Pose({0, 0, 0}), false},
  };
  // Bullet's height is the distance between the cap centres, so this capsule is 1.0 + 2 * 0.5 = 2
  // m long from tip to tip, along its local y axis.
  const btCapsuleShape capsule(0.5f, 1.0f);
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.name);
    btBoxShape box(c.boxHalf);
    // Bullet's box constructor lowers the margin for thin boxes; the beam's 0.2 half extent would
    // bring it to 0.02. Setting it afterwards gives each case the same margin and leaves the outer
    // size alone, since the box takes the margin out of its inner core.
    box.setMargin(0.04f);
    for (const bool capsuleIsA : {true, false}) {
      SCOPED_TRACE(capsuleIsA ? "capsule first" : "box first");
      const std::optional<ConvexContact> contact =
          CapsuleBoxContact(capsule, c.capsulePose, box, c.boxPose, capsuleIsA);
      // Declining is checked as strictly as answering. Past this assertion an empty contact is an
      // expected one, with nothing to compare.
      ASSERT_EQ(contact.has_value(), c.decided);
      if (!contact) continue;
      const SearchResult expected = SearchInOrder(capsule, c.capsulePose, box, c.boxPose, capsuleIsA);
      ASSERT_TRUE(expected.found);
      EXPECT_NEAR(contact->distance, expected.distance, 1e-4f);
      // For unit vectors this close, the length of the difference is about the angle in radians,
      // so 1e-3 allows roughly 0.06 degrees. A normal with the wrong sign would give 2.
      EXPECT_LT((contact->normalOnB - expected.normalOnB).length(), 1e-3f);
      EXPECT_LT((contact->pointOnB - expected.pointOnB).length(), 1e-3f);
    }
  }
}

struct TouchCase {
  const char* name;
  btTransform capsulePose;
  btVector3 boxHalf;
  btTransform boxPose;
  // In the first case the capsule reaches 0.35 m sideways and 1 m up or down, so leaving by any of
  // the four sides takes 2 + 0.35 = 2.35 m against 1.5 + 1 = 2.5 m vertically. Four normals tie.
  // At x = 1.2 the near side needs only 0.8 + 0.35 = 1.15 m, and the normal is decided.
  bool uniqueWayOut;  // whether the normal is decided, or several are as good
};

TEST(CapsuleBoxContactTest, TouchAnswersWhatBulletsPenetrationSolverFinds) {
  const btVector3 volume(2, 1.5f, 2);
  const TouchCase cases[] = {
      {"standing in the middle of a volume", Pose({0, 0, 0}), volume, Pose({0, 0, 0}), false},
      {"standing near one side", Pose({1.2f, 0.3f, -0.2f}), volume, Pose({0, 0, 0}), true},
      {"reaching down into a pad's volume", Pose({0.1f, 1.6f, 0.2f}), volume, Pose({0, 0, 0}), true},
      {"leaning inside a turned volume", Pose({0.4f, 0.2f, 1.1f}, {1, 0, 0}, 35), volume,
       Pose({0, 0, 0}, {0, 1, 0}, 25), true},
      {"lying deep in a long volume",
       Pose({0.9f, 0, 0.1f}, {0, 0, 1}, 90),
       {3, 1, 0.6f},
       Pose({0, 0, 0}),
       true},
      {"entering through a side", Pose({2.5f, 0, 0}), volume, Pose({0, 0, 0}), true},
      {"just outside", Pose({2.95f, 0, 0.5f}), volume, Pose({0, 0, 0}), true},
      {"over an edge", Pose({2.3f, 2.3f, 0}), volume, Pose({0, 0, 0}), true},
  };
  const btCapsuleShape capsule(0.35f, 1.3f);
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    btBoxShape box(c.boxHalf);
    box.setMargin(0.04f);
    for (const bool capsuleIsA : {true, false}) {
      SCOPED_TRACE(capsuleIsA ? "capsule first" : "box first");
      // Unlike CapsuleBoxContact this returns a plain contact, not an optional, so deep overlaps
      // are compared here too.
      const ConvexContact contact = CapsuleBoxTouch(capsule, c.capsulePose, box, c.boxPose, capsuleIsA);
      const SearchResult expected = SearchInOrder(capsule, c.capsulePose, box, c.boxPose, capsuleIsA);
      ASSERT_TRUE(expected.found);
      // The tolerance is wider than in the contact test because the penetration solver approaches
      // the depth by iteration and stops at a tolerance of its own.
      EXPECT_NEAR(contact.distance, expected.distance, 2e-3f);
      // Where the point lies along a face is a free choice, and a touch
      // test reads only the distance.
      if (!c.uniqueWayOut) continue;
      EXPECT_LT((contact.normalOnB - expected.normalOnB).length(), 1e-2f);
    }
  }
}

// A bare Bullet world of boxes and one upright capsule, built the way the
// engine builds its own, with or without the closed form.
class BareWorld {
 public:
  // The closed form is registered before any object exists. Bullet picks a pair's algorithm when
  // it first processes the pair and then keeps it, so a later registration would miss pairs
  // already met.
  explicit BareWorld(bool closedForm) {
    dispatcher_ = std::make_unique<btCollisionDispatcher>(&configuration_);
    if (closedForm) {
      closedForm_ = std::make_unique<CapsuleBoxCollision>(configuration_);
      closedForm_->Register(*dispatcher_);
    }
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), &broadphase_, &solver_, &configuration_);
    world_->setGravity({0, -9.81f, 0});
  }
  ~BareWorld() {
    // Members are destroyed in reverse order, so the body, objects and shapes go before world_,
    // whose destructor visits whatever it still lists. Emptying it here keeps it from touching
    // freed objects. Counting down stays valid because a removal only disturbs the slot removed
    // and the last one.
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i) {
      world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
    }
  }
  BareWorld(const BareWorld&) = delete;
  BareWorld& operator=(const BareWorld&) = delete;

  void AddBox(btVector3 half, const btTransform& pose, bool trigger = false) {
    auto shape = std::make_unique<btBoxShape>(half);
    shape->setMargin(0.04f);
    // A plain btCollisionObject starts out flagged static, so the trigger flag below is added to
    // the existing flags rather than replacing them.
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    object->setWorldTransform(pose);
    if (trigger)
      object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world_->addCollisionObject(object.get());
    // The world and the object hold raw pointers. Moving a unique_ptr, or growing the vector,
    // leaves the shape itself at the same address.
    shapes_.push_back(std::move(shape));
    statics_.push_back(std::move(object));
  }

  // A capsule body; `compound` puts the capsule off the body's origin beside
  // a small box, as a body with colliders on child objects is built.
  btRigidBody& AddCapsule(const btTransform& pose, btVector3 velocity, bool compound = false) {
    auto capsule = std::make_unique<btCapsuleShape>(0.35f, 1.3f);
    btCollisionShape* shape = capsule.get();
    if (compound) {
      // The compound keeps raw pointers to its children, so the capsule and the pack must both end
      // up in shapes_ with it.
      auto parts = std::make_unique<btCompoundShape>();
      parts->addChildShape(Pose({0, 0.2f, 0}), capsule.get());
      auto pack = std::make_unique<btBoxShape>(btVector3(0.2f, 0.3f, 0.1f));
      parts->addChildShape(Pose({0, 0.5f, -0.4f}), pack.get());
      shape = parts.get();
      shapes_.push_back(std::move(pack));
      shapes_.push_back(std::move(parts));
    }
    btVector3 inertia;
    shape->calculateLocalInertia(1, inertia);
    // There is room for one body only. Call AddCapsule once per world: a second call would free a
    // body the world still lists, along with the reference returned earlier.
    body_ =
        std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, shape, inertia));
    body_->setWorldTransform(pose);
    body_->setAngularFactor(0);  // a runner does not tip over
    body_->setLinearVelocity(velocity);
    // A resting body could otherwise fall asleep and stop being simulated partway through a
    // comparison.
    body_->forceActivationState(DISABLE_DEACTIVATION);
    // Adding the body also gives it the world's gravity, which the constructor has already set by
    // then.
    world_->addRigidBody(body_.get());
    shapes_.push_back(std::move(capsule));
    return *body_;
  }

  // With 0 substeps Bullet advances by exactly the time passed in, without accumulating or
  // interpolating, so each call is one 0.02 s step and 100 calls are 2 s.
  void Step() { world_->stepSimulation(0.02f, 0); }

  // Whether the capsule touches a trigger volume, as the engine reads
  // manifolds: a point no more than 5 mm apart.
  bool TouchesTrigger() const {
    // A manifold alone proves nothing, since one can exist while only the bounding boxes overlap,
    // and Bullet keeps points that have drifted slightly apart. Hence the distance test on each
    // point; overlap counts as negative distance.
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
      const int flags = m->getBody0()->getCollisionFlags() | m->getBody1()->getCollisionFlags();
      if (!(flags & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        if (m->getContactPoint(k).getDistance() <= 0.005f) return true;
      }
    }
    return false;
  }

 private:
  // The order matters: world_ is declared after the configuration, dispatcher, broadphase and
  // solver it points to, so it is destroyed before them. closedForm_ is built from configuration_
  // and likewise goes first; it stays null in a pure Bullet world.
  btDefaultCollisionConfiguration configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<CapsuleBoxCollision> closedForm_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::unique_ptr<btRigidBody> body_;
};

struct SceneCase {
  const char* name;
  btTransform start;
  btVector3 velocity;
  bool compound = false;
};

TEST(CapsuleBoxCollisionTest, ScenesMoveAsWithBulletsOwnSearch) {
  // A floor with a step down at z = 6, a wall across x = 3 and a ramp.
  const auto build = [](BareWorld& w) {
    w.AddBox({3, 0.5f, 3}, Pose({0, -0.5f, 0}));
    // The first box has its top at y = 0 for z from -3 to 3, this one at y = -1 for z from 3 to 9,
    // so a runner drops 1 m.
    w.AddBox({3, 0.5f, 3}, Pose({0, -1.5f, 6}));
    w.AddBox({0.25f, 2, 10}, Pose({3.25f, 1, 0}));
    w.AddBox({1, 0.1f, 2}, Pose({-2, 0.3f, -1}, {1, 0, 0}, -15));
  };
  const SceneCase cases[] = {
      {"dropped onto the floor", Pose({0.5f, 2, 0.5f}), {0, 0, 0}},
      {"running off the step", Pose({0, 1, 2}), {0, 0, 4}},
      {"running into the wall", Pose({1, 1, 0}), {5, 0, 0.5f}},
      {"landing on the ramp", Pose({-2, 2.5f, -1}), {0, 0, 1}},
      {"thrown across the floor", Pose({-1, 3, -2}), {1.5f, 4, 3}},
      {"a compound body running off the step", Pose({0.5f, 1, 2}), {0, 0, 4}, true},
      {"a compound body landing on the ramp", Pose({-2, 2.5f, -1}), {0, 0, 1}, true},
  };
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(c.name);
    BareWorld bullet(false);
    BareWorld closed(true);
    build(bullet);
    build(closed);
    btRigidBody& expected = bullet.AddCapsule(c.start, c.velocity, c.compound);
    btRigidBody& actual = closed.AddCapsule(c.start, c.velocity, c.compound);
    for (int step = 1; step <= 100; ++step) {
      bullet.Step();
      closed.Step();
      SCOPED_TRACE(step);
      // Both worlds run on their own from the same start, so differences can build up over the
      // steps. Asserting at each step ends the test at the first one out of bounds, which the
      // trace names.
      ASSERT_LT((actual.getWorldTransform().getOrigin() - expected.getWorldTransform().getOrigin()).length(),
                1e-3f);
      ASSERT_LT((actual.getLinearVelocity() - expected.getLinearVelocity()).length(), 1e-2f);
    }
  }
}

// A spring pad's volume on a floor: the steps in which a capsule touches it
// are the steps Bullet's own search and penetration solver find.
TEST(CapsuleBoxCollisionTest, TriggerVolumesTouchInTheSameSteps) {
  const auto build = [](BareWorld& w) {
    w.AddBox({6, 0.5f, 6}, Pose({0, -0.5f, 0}));
    // The pad covers x and z within 0.8 and y from 0 to 1.2. The runner starting at x = 1.05
    // reaches in to 1.05 - 0.35 = 0.7, overlapping it by 0.1 m.
    w.AddBox({0.8f, 0.6f, 0.8f}, Pose({0, 0.6f, 0}), /*trigger=*/true);
    w.AddBox({0.5f, 0.5f, 2}, Pose({3, 1.5f, 0}, {0, 1, 0}, 30), /*trigger=*/true);
  };
  const SceneCase cases[] = {
      {"running through the pad", Pose({0, 1, -3}), {0, 0, 5}},
      {"running past its corner", Pose({1.05f, 1, -3}), {0, 0, 5}},
      {"dropped onto the pad and staying", Pose({0.2f, 3, 0.1f}), {0, 0, 0}},
      {"thrown up and out of it", Pose({0, 1, 0}), {1, 7, 0.5f}},
      {"crossing the turned volume", Pose({1, 1, 0.5f}), {5, 1, 0}},
  };
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(c.name);
    BareWorld bullet(false);
    BareWorld closed(true);
    build(bullet);
    build(closed);
    bullet.AddCapsule(c.start, c.velocity);
    closed.AddCapsule(c.start, c.velocity);
    int touching = 0;
    for (int step = 1; step <= 100; ++step) {
      bullet.Step();
      closed.Step();
      SCOPED_TRACE(step);
      ASSERT_EQ(closed.TouchesTrigger(), bullet.TouchesTrigger());
      touching += bullet.TouchesTrigger() ? 1 : 0;
    }
    // Two worlds that both never touch would agree on every step, so each scene must also produce
    // at least one touching step.
    EXPECT_GT(touching, 0);
  }
}

}  // namespace
}  // namespace engine::physics_detail

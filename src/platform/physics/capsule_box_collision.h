#pragma once
// Contacts between a capsule and a box, found in closed form instead of by
// Bullet's iterative convex-convex search. Runners are capsules and almost
// everything they stand on, run against or pass through is a box, so this
// pair is nearly all of the narrowphase; the iterative search spends most of
// a step on it.
//
// The contact is the one the iterative search converges to: the closest
// points of the capsule's core segment and the box's core (the box shrunk by
// its margin), pushed out by the two margins, reported in the same order,
// with the same normal convention and against the same distance limit. Where
// that answer is not a single point or needs a penetration depth (the cores
// touch, or the segment lies flat along a box face) a solid pair is handed to
// Bullet's own algorithm, so those cases respond exactly as Bullet has them;
// a pair without contact response (a trigger) is answered here throughout.

#include <memory>
#include <optional>

#include "platform/physics/bullet_internal.h"

namespace engine::physics_detail {

// One contact as Bullet's convex-convex search reports it for shapes A and B:
// the normal points from B towards A, the point lies on B's surface, and the
// distance is negative when the shapes overlap.
struct ConvexContact {
  btVector3 normalOnB;
  btVector3 pointOnB;
  btScalar distance = 0;
};

// The closest-point contact of a capsule and a box, with the capsule as A
// when `capsuleIsA`, else as B. Empty when the closed form does not decide
// the contact (see above): the caller asks Bullet's algorithm instead.
std::optional<ConvexContact> CapsuleBoxContact(const btCapsuleShape& capsule, const btTransform& capsulePose,
                                               const btBoxShape& box, const btTransform& boxPose,
                                               bool capsuleIsA);

// The same for a pair that only needs to know whether it touches (a trigger
// volume): always answered, where the shapes overlap deeply too. There the
// contact is the shortest way apart, the answer Bullet's penetration solver
// seeks by iterations: the same distance and, where that way is unique, the
// same normal, up to that solver's tolerance.
ConvexContact CapsuleBoxTouch(const btCapsuleShape& capsule, const btTransform& capsulePose,
                              const btBoxShape& box, const btTransform& boxPose, bool capsuleIsA);

// Makes `dispatcher` use the closed form for capsule-box pairs (either
// order), falling back on the algorithm `configuration` offers for them.
// It must outlive the dispatcher.
class CapsuleBoxCollision {
 public:
  explicit CapsuleBoxCollision(btCollisionConfiguration& configuration);
  ~CapsuleBoxCollision();
  CapsuleBoxCollision(const CapsuleBoxCollision&) = delete;
  CapsuleBoxCollision& operator=(const CapsuleBoxCollision&) = delete;

  void Register(btCollisionDispatcher& dispatcher);

 private:
  struct CreateFunc;
  std::unique_ptr<CreateFunc> create_;
};

}  // namespace engine::physics_detail

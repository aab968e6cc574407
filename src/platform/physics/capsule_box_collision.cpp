#include "platform/physics/capsule_box_collision.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace engine::physics_detail {
namespace {

// Cores of a solid pair closer than this go to Bullet: there the search
// turns to its penetration solver, and a contact that pushes bodies apart is
// left to it exactly. Well above the distance at which Bullet itself
// switches (a millimetre).
constexpr btScalar kCoreGap = 0.01f;

struct SegmentBoxClosest {
  btVector3 onSegment;
  btVector3 onBox;
  bool flat = false;  // a stretch of the segment is equally close: no single answer
};

// The closest points of segment a-b and the aligned box |x| <= h, both in the
// box's frame. The squared distance along the segment is a sum of one convex
// quadratic piece per axis, with pieces changing where the segment crosses a
// face plane; on each stretch between crossings it is one quadratic, whose
// minimum is exact.
SegmentBoxClosest ClosestOnSegmentAndBox(const btVector3& a, const btVector3& b, const btVector3& h) {
  const btVector3 d = b - a;
  btScalar cuts[8];
  int n = 0;
  cuts[n++] = 0;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (const btScalar plane : {h[i], -h[i]}) {
      const btScalar t = (plane - a[i]) / d[i];
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  // At most six crossings: sorted in place.
  for (int i = 2; i < n; ++i) {
    for (int j = i; j > 1 && cuts[j] < cuts[j - 1]; --j)
      std::swap(cuts[j], cuts[j - 1]);
  }
  cuts[n++] = 1;

  auto pointAt = [&](btScalar t) { return a + d * t; };
  auto clampToBox = [&](const btVector3& p) {
    return btVector3(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                     std::clamp(p.z(), -h.z(), h.z()));
  };
  const bool degenerate = d.length2() == 0;  // a sphere: every t is the same point
  SegmentBoxClosest best;
  btScalar bestGap = std::numeric_limits<btScalar>::infinity();
  for (int k = 0; k + 1 < n; ++k) {
    const btScalar t0 = cuts[k];
    const btScalar t1 = cuts[k + 1];
    if (t1 < t0 || (t1 == t0 && n > 2)) continue;
    // Which side of each slab this stretch lies on, read at its middle.
    const btVector3 mid = pointAt((t0 + t1) * 0.5f);
    btScalar curvature = 0;
    btScalar slope = 0;
    for (int i = 0; i < 3; ++i) {
      btScalar offset;
      if (mid[i] > h[i]) {
        offset = a[i] - h[i];
      } else if (mid[i] < -h[i]) {
        offset = a[i] + h[i];
      } else {
        continue;
      }
      curvature += d[i] * d[i];
      slope += d[i] * offset;
    }
    const btScalar t = curvature > 0 ? std::clamp(-slope / curvature, t0, t1) : t0;
    const btVector3 p = pointAt(t);
    const btVector3 q = clampToBox(p);
    const btScalar gap = (p - q).length2();
    const bool flat = curvature == 0 && !degenerate && t1 > t0 && gap > 0;
    if (gap < bestGap) {
      bestGap = gap;
      best = {p, q, flat};
    } else if (gap == bestGap && flat) {
      best.flat = true;
    }
  }
  return best;
}

btVector3 CapsuleEnd(const btCapsuleShape& capsule, btScalar sign) {
  btVector3 end(0, 0, 0);
  end[capsule.getUpAxis()] = sign * capsule.getHalfHeight();
  return end;
}

// Delegates to Bullet's convex-convex algorithm where the closed form does
// not decide, sharing one manifold with it. Unless the caller hands one in
// (a compound's shared manifold), the manifold is made when the pair's
// algorithm is, which is also when Bullet's own would make it (its first
// contact test follows at once), so manifolds keep Bullet's order.
class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc& fallback)
      : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(ci.m_manifold), own_(!ci.m_manifold) {
    if (own_)
      manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    btCollisionAlgorithmConstructionInfo shared(m_dispatcher, 0);
    shared.m_manifold = manifold_;
    fallback_ = fallback.CreateCollisionAlgorithm(shared, body0, body1);
  }

  ~CapsuleBoxAlgorithm() override {
    fallback_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(fallback_);
    if (own_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    result->setPersistentManifold(manifold_);
    const bool capsuleIsA = body0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* capsuleSide = capsuleIsA ? body0 : body1;
    const btCollisionObjectWrapper* boxSide = capsuleIsA ? body1 : body0;
    const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleSide->getCollisionShape());
    const auto& box = *static_cast<const btBoxShape*>(boxSide->getCollisionShape());
    const int flags =
        body0->getCollisionObject()->getCollisionFlags() | body1->getCollisionObject()->getCollisionFlags();
    const bool touchOnly = (flags & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    const std::optional<ConvexContact> contact =
        touchOnly ? CapsuleBoxTouch(capsule, capsuleSide->getWorldTransform(), box,
                                    boxSide->getWorldTransform(), capsuleIsA)
                  : CapsuleBoxContact(capsule, capsuleSide->getWorldTransform(), box,
                                      boxSide->getWorldTransform(), capsuleIsA);
    if (!contact) {
      fallback_->processCollision(body0, body1, info, result);
    } else {
      // The search's own limit: it reports within both margins plus the
      // breaking threshold, and the manifold then drops what lies beyond
      // the threshold.
      const btScalar reach = capsule.getMargin() + box.getMargin() +
                             manifold_->getContactBreakingThreshold() +
                             result->m_closestPointDistanceThreshold;
      if (contact->distance < 0 || contact->distance * contact->distance < reach * reach) {
        result->addContactPoint(contact->normalOnB, contact->pointOnB, contact->distance);
      }
    }
    // A shared manifold is refreshed by its owner.
    if (own_) result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                 const btDispatcherInfo& info, btManifoldResult* result) override {
    return fallback_->calculateTimeOfImpact(body0, body1, info, result);
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (own_) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
  bool own_ = true;
  btCollisionAlgorithm* fallback_ = nullptr;
};

// Bullet's dispatcher hands out algorithm memory from a pool sized for its
// own algorithms.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));

}  // namespace

std::optional<ConvexContact> CapsuleBoxContact(const btCapsuleShape& capsule, const btTransform& capsulePose,
                                               const btBoxShape& box, const btTransform& boxPose,
                                               bool capsuleIsA) {
  const btTransform toBox = boxPose.inverseTimes(capsulePose);
  const SegmentBoxClosest closest = ClosestOnSegmentAndBox(
      toBox(CapsuleEnd(capsule, 1)), toBox(CapsuleEnd(capsule, -1)), box.getHalfExtentsWithoutMargin());
  if (closest.flat) return std::nullopt;
  const btVector3 onCapsule = boxPose(closest.onSegment);
  const btVector3 onBox = boxPose(closest.onBox);
  const btVector3 pointA = capsuleIsA ? onCapsule : onBox;
  const btVector3 pointB = capsuleIsA ? onBox : onCapsule;
  const btScalar marginA = capsuleIsA ? capsule.getMargin() : box.getMargin();
  const btScalar marginB = capsuleIsA ? box.getMargin() : capsule.getMargin();
  // The same steps as the search's last one, so the numbers agree with it.
  const btVector3 axis = pointA - pointB;
  const btScalar length2 = axis.length2();
  if (length2 < kCoreGap * kCoreGap) return std::nullopt;
  const btScalar inverseLength = btScalar(1) / btSqrt(length2);
  const btScalar length = btSqrt(length2);
  ConvexContact contact;
  contact.normalOnB = axis * inverseLength;
  contact.pointOnB = pointB + axis * (marginB / length);
  contact.distance = btScalar(1) / inverseLength - (marginA + marginB);
  return contact;
}

ConvexContact CapsuleBoxTouch(const btCapsuleShape& capsule, const btTransform& capsulePose,
                              const btBoxShape& box, const btTransform& boxPose, bool capsuleIsA) {
  const btTransform toBox = boxPose.inverseTimes(capsulePose);
  const btVector3 a = toBox(CapsuleEnd(capsule, 1));
  const btVector3 b = toBox(CapsuleEnd(capsule, -1));
  const btVector3 h = box.getHalfExtentsWithoutMargin();
  const btScalar radius = capsule.getMargin();
  const btScalar margin = box.getMargin();
  const SegmentBoxClosest closest = ClosestOnSegmentAndBox(a, b, h);
  // In the box's frame: the normal from the box towards the capsule, and the
  // capsule's surface point nearest the box, or deepest in it.
  btVector3 normal;
  btVector3 onCapsule;
  btScalar distance;
  const btVector3 between = closest.onSegment - closest.onBox;
  if (between.length2() > 0) {
    const btScalar gap = between.length();
    normal = between / gap;
    distance = gap - radius - margin;
    onCapsule = closest.onSegment - normal * radius;
  } else {
    // The cores overlap. The shortest way out is the least of the segment's
    // reach past the core box's support over the directions that can bound
    // their difference: the box's face normals and the segment's direction
    // across each box edge.
    btVector3 directions[12];
    int n = 0;
    const btVector3 along = b - a;
    for (int i = 0; i < 3; ++i) {
      btVector3 e(0, 0, 0);
      e[i] = 1;
      directions[n++] = e;
      directions[n++] = -e;
      btVector3 across = along.cross(e);
      if (across.length2() > btScalar(1e-12)) {
        across.normalize();
        directions[n++] = across;
        directions[n++] = -across;
      }
    }
    btScalar depth = std::numeric_limits<btScalar>::infinity();
    btVector3 out(1, 0, 0);
    for (int k = 0; k < n; ++k) {
      const btVector3& u = directions[k];
      const btScalar reach = std::max(u.dot(a), u.dot(b)) + btFabs(u.x()) * h.x() + btFabs(u.y()) * h.y() +
                             btFabs(u.z()) * h.z();
      if (reach < depth) {
        depth = reach;
        out = u;
      }
    }
    // The capsule leaves by moving against `out`.
    normal = -out;
    distance = -(depth + radius + margin);
    onCapsule = (out.dot(a) >= out.dot(b) ? a : b) + out * radius;
  }
  const btVector3 onBox = onCapsule - normal * distance;
  ConvexContact contact;
  if (capsuleIsA) {
    contact.normalOnB = boxPose.getBasis() * normal;
    contact.pointOnB = boxPose(onBox);
  } else {
    contact.normalOnB = boxPose.getBasis() * -normal;
    contact.pointOnB = boxPose(onCapsule);
  }
  contact.distance = distance;
  return contact;
}

struct CapsuleBoxCollision::CreateFunc final : btCollisionAlgorithmCreateFunc {
  explicit CreateFunc(btCollisionAlgorithmCreateFunc& f) : fallback(f) {}
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1) override {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(ci, body0, body1, fallback);
  }
  btCollisionAlgorithmCreateFunc& fallback;
};

CapsuleBoxCollision::CapsuleBoxCollision(btCollisionConfiguration& configuration)
    : create_(std::make_unique<CreateFunc>(
          *configuration.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE))) {}

CapsuleBoxCollision::~CapsuleBoxCollision() = default;

void CapsuleBoxCollision::Register(btCollisionDispatcher& dispatcher) {
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, create_.get());
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, create_.get());
}

}  // namespace engine::physics_detail

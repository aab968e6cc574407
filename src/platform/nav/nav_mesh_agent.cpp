#include "platform/nav/nav_mesh_agent.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace engine {
namespace {

constexpr float kReplanTolerance = 0.25f;  // destination drift that triggers a re-plan, m
constexpr float kOffPathDistance = 2.0f;   // this far off the current leg, the path is lost, m
constexpr float kRetrySeconds = 0.5f;      // how often a failed plan is retried
constexpr float kCornerReach = 0.25f;      // a corner this close (horizontally) counts as reached, m
constexpr float kArrived = 0.05f;          // the end of the path this close counts as reached, m
// Held back: slower than this share of the speed asked for, and than kCrawl.
constexpr float kBlockedShare = 0.5f;
constexpr float kCrawl = 0.5f;  // m/s
// Bodies this much further apart than two agents' radii are not touching, m.
constexpr float kTouchSlack = 0.1f;

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}
float FlatDistance(Vector3 a, Vector3 b) {
  return Magnitude(Flat(a - b));
}

// Horizontal distance from p to the segment ab.
float FlatDistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab = Flat(b - a);
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 1e-8f ? Clamp01(glm::dot(Flat(p - a), ab) / len2) : 0.0f;
  return Magnitude(Flat(p - a) - ab * t);
}

}  // namespace

NavMeshAgent::~NavMeshAgent() {
  if (NavigationSystem* nav = engine().FindSystem<NavigationSystem>()) nav->Leave(*this);
}

void NavMeshAgent::OnEnable() {
  NavigationSystem::Active(engine()).Join(*this);
}

void NavMeshAgent::OnDisable() {
  if (NavigationSystem* nav = engine().FindSystem<NavigationSystem>()) nav->Leave(*this);
  blockedTime_ = 0;
  yieldTimer_ = 0;
}

void NavMeshAgent::SetDestination(Vector3 destination) {
  destination_ = destination;
  hasDestination_ = true;
  if (IsActiveAndEnabled() && NeedsPlan()) Plan();
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  corners_.clear();
  next_ = 0;
  planFailed_ = false;
}

float NavMeshAgent::RemainingDistance() const {
  return RemainingFrom(transform().Position());
}

float NavMeshAgent::RemainingFrom(Vector3 position) const {
  if (corners_.empty()) return 0;
  float total = FlatDistance(position, corners_[next_]);
  for (size_t i = next_ + 1; i < corners_.size(); ++i) {
    total += FlatDistance(corners_[i - 1], corners_[i]);
  }
  return total;
}

bool NavMeshAgent::NeedsPlan() const {
  if (!hasDestination_) return false;
  const NavigationSystem& nav = NavigationSystem::Active(engine());
  if (meshVersion_ != nav.MeshVersion()) return true;
  if (planFailed_) return retryTimer_ <= 0;
  if (Distance(destination_, plannedFor_) > kReplanTolerance) return true;
  return LegDistance(transform().Position()) > kOffPathDistance;
}

float NavMeshAgent::LegDistance(Vector3 position) const {
  if (next_ == 0 || next_ >= corners_.size()) return 0;
  return FlatDistanceToSegment(position, corners_[next_ - 1], corners_[next_]);
}

void NavMeshAgent::Plan() {
  const NavigationSystem& nav = NavigationSystem::Active(engine());
  ++planCount_;
  meshVersion_ = nav.MeshVersion();
  plannedFor_ = destination_;
  planFailed_ = !nav.FindPath(transform().Position(), destination_, corners_);
  retryTimer_ = kRetrySeconds;
  // The first corner is where the path starts, the mesh's nearest point to
  // the agent: under it, so it walks on to the second one; or, when it stands
  // off the mesh, further than a lost path would be, so it walks onto the
  // path first (heading for the second corner from there could lead off a
  // ledge, and would count as lost at every step).
  const bool offMesh =
      !corners_.empty() && FlatDistance(transform().Position(), corners_[0]) > kOffPathDistance;
  next_ = corners_.size() > 1 && !offMesh ? 1 : 0;
}

bool NavMeshAgent::Grounded(const Rigidbody& body) const {
  const Vector3 origin = transform().Position();
  const float lowest = std::min(origin.y, body.ColliderBottom(origin.y));
  std::array<RaycastHit, 1> hits;
  const int count = RaycastNonAlloc(engine(), origin, Vector3{0, -1, 0}, origin.y - lowest + groundProbe,
                                    hits, groundLayers, /*hitTriggers=*/false, &body);
  return count > 0;
}

Vector3 NavMeshAgent::WallProbe(const NavigationSystem& nav, const Rigidbody& body) const {
  Vector3 probe = transform().Position();
  probe.y = std::min(probe.y, body.ColliderBottom(probe.y)) + nav.agent.radius;
  return probe;
}

bool NavMeshAgent::AgainstWall(const NavigationSystem& nav) const {
  if (nav.wallLayers == LayerMask::None()) return false;
  const Rigidbody* body = Body();
  if (!body) return false;
  std::array<Collider*, 1> walls{};
  return OverlapSphereNonAlloc(engine(), WallProbe(nav, *body), nav.agent.radius + kTouchSlack, walls,
                               nav.wallLayers, /*hitTriggers=*/false) > 0;
}

bool NavMeshAgent::WallBefore(const Rigidbody& body, Vector3 to) const {
  const NavigationSystem& nav = NavigationSystem::Active(engine());
  if (nav.wallLayers == LayerMask::None()) return false;
  const Vector3 origin = WallProbe(nav, body);
  const Vector3 way = Flat(to - origin);
  const float length = Magnitude(way);
  if (length <= 1e-4f) return false;
  // Three rays, down the middle and along both flanks, stand in for the
  // body's width.
  const Vector3 side = Vector3{way.z, 0, -way.x} * (nav.agent.radius / length);
  for (const Vector3 offset : {Vector3{0, 0, 0}, side, -side})
    if (Raycast(engine(), origin + offset, way, length, nullptr, nav.wallLayers, /*hitTriggers=*/false))
      return true;
  return false;
}

bool NavMeshAgent::Moving() const {
  if (!canMove || corners_.empty() || !IsActiveAndEnabled()) return false;
  const Rigidbody* body = Body();
  return body && !body->IsKinematic() && body->IsActiveAndEnabled();
}

Rigidbody* NavMeshAgent::Body() const {
  return gameObject().KeptComponent(body_);
}

void NavMeshAgent::CheckBlocked(Vector3 current, Vector3 desired, float dt) {
  const float asked = Magnitude(desired);
  const float speed = Magnitude(Flat(current));
  if (asked <= 0 || speed >= std::min(kCrawl, kBlockedShare * asked)) {
    blockedTime_ = 0;
    return;
  }
  blockedTime_ += dt;
  if (blockedTime_ < kBlockedSeconds) return;
  const NavigationSystem& nav = NavigationSystem::Active(engine());
  const Vector3 position = transform().Position();
  const float touching = 2 * nav.agent.radius + kTouchSlack;
  const float remaining = RemainingFrom(position);
  for (const NavMeshAgent* other : nav.Agents()) {
    if (other == this || !other->Moving()) continue;
    const Vector3 there = other->transform().Position();
    if (FlatDistance(position, there) > touching || other->RemainingFrom(there) >= remaining) continue;
    if (other->blockedTime_ <= 0 || !other->AgainstWall(nav)) continue;
    yieldTimer_ = kYieldSeconds;
    blockedTime_ = 0;
    return;
  }
}

void NavMeshAgent::FixedUpdate() {
  const float dt = time().fixedDeltaTime;
  retryTimer_ -= dt;
  yieldTimer_ = std::max(0.0f, yieldTimer_ - dt);
  if (NeedsPlan()) Plan();

  Rigidbody* body = Body();
  if (!canMove || !body || body->IsKinematic() || !body->IsActiveAndEnabled()) {
    velocity_ = {0, 0, 0};
    return;
  }
  const Vector3 current = body->Velocity();
  if (!Grounded(*body)) {
    velocity_ = current;
    return;
  }

  const Vector3 position = transform().Position();
  Vector3 desired{0, 0, 0};
  if (!corners_.empty()) {
    // Move on past corners reached or overshot (a wide turn at speed). An
    // overshoot round a wall's end (pushed on by the field) is not taken when
    // the wall stands between the agent and the corner after: heading there
    // straight it would press into the wall for good.
    while (next_ + 1 < corners_.size()) {
      const Vector3 corner = corners_[next_];
      const Vector3 leg = next_ > 0 ? Flat(corner - corners_[next_ - 1]) : Vector3{0, 0, 0};
      if (FlatDistance(position, corner) > kCornerReach &&
          (glm::dot(leg, Flat(position - corner)) <= 0 || WallBefore(*body, corners_[next_ + 1])))
        break;
      ++next_;
    }
    const float remaining = RemainingFrom(position) - std::max(0.0f, stoppingDistance);
    const Vector3 toCorner = Flat(corners_[next_] - position);
    if (remaining > kArrived && SqrMagnitude(toCorner) > 1e-8f) {
      // Brakes so as to come to rest at the end: v² = 2·a·d.
      const float speed = std::min(maxSpeed, std::sqrt(2.0f * std::max(acceleration, 0.0f) * remaining));
      desired = Normalized(toCorner) * speed;
    }
  }
  if (yieldTimer_ > 0)
    desired = {0, 0, 0};
  else
    CheckBlocked(current, desired, dt);
  const Vector3 horizontal = MoveTowards(Flat(current), desired, std::max(acceleration, 0.0f) * dt);
  body->SetVelocity({horizontal.x, current.y, horizontal.z});
  velocity_ = horizontal;
}

}  // namespace engine

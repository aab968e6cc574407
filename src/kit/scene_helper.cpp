/*
 * Helpers for transforms, angles, rectangles, random picks, cameras and the object hierarchy; they
 * keep no state between calls. The transform setters read the current value, replace the
 * components that were given and write the result back, returning the transform so that calls can
 * be chained. The random helpers draw from a generator the caller passes in, so the caller decides
 * the sequence. Angles are worked out in radians, and the degree variants convert and hand over.
 */
#include "kit/scene_helper.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <typeinfo>

#include "platform/core/member_table.h"
#include "platform/physics/collider.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::UiRect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// An empty optional keeps the component it stands for: (1, 2) with only y given as 5 becomes (1,
// 5). A given 0 is a value like any other and is written.
Vector2 SceneHelper::Change2(Vector2 vector, Opt x, Opt y) {
  return Vector2(x.value_or(vector.x), y.value_or(vector.y));
}

Vector3 SceneHelper::Change3(Vector3 vector, Opt x, Opt y, Opt z) {
  return Vector3(x.value_or(vector.x), y.value_or(vector.y), z.value_or(vector.z));
}

Vector4 SceneHelper::Change4(Vector4 vector, Opt x, Opt y, Opt z, Opt w) {
  return Vector4(x.value_or(vector.x), y.value_or(vector.y), z.value_or(vector.z), w.value_or(vector.w));
}

Color SceneHelper::Change(Color color, Opt r, Opt g, Opt b, Opt a) {
  return Color{r.value_or(color.r), g.value_or(color.g), b.value_or(color.b), a.value_or(color.a)};
}

Color SceneHelper::ChangeAlpha(Color color, float a) {
  return Color{color.r, color.g, color.b, a};
}

Transform& SceneHelper::SetPosition(Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetPosition(Change3(transform.Position(), x, y, z));
  return transform;
}

Transform& SceneHelper::SetLocalPosition(Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetLocalPosition(Change3(transform.LocalPosition(), x, y, z));
  return transform;
}

Transform& SceneHelper::SetLocalScale(Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetLocalScale(Change3(transform.LocalScale(), x, y, z));
  return transform;
}

// Finds the local scale that yields the wanted world scale. If the parents scale x by 2 and the
// wanted world x is 6, the local x becomes 6 / 2 = 3. The parents' scale must not be 0 on any
// axis, since it is divided by.
Transform& SceneHelper::SetLossyScale(Transform& transform, Opt x, Opt y, Opt z) {
  // Read before the local scale is reset below, so that components not given keep their present
  // world scale.
  const Vector3 target = Change3(transform.LossyScale(), x, y, z);
  // With a unit local scale the world scale is what the parents contribute.
  transform.SetLocalScale(engine::Vector3One);
  const Vector3 parents = transform.LossyScale();
  transform.SetLocalScale(Vector3(target.x / parents.x, target.y / parents.y, target.z / parents.z));
  return transform;
}

Transform& SceneHelper::SetEulerAngles(Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetEulerAngles(Change3(transform.EulerAngles(), x, y, z));
  return transform;
}

Transform& SceneHelper::SetLocalEulerAngles(Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetLocalEulerAngles(Change3(transform.LocalEulerAngles(), x, y, z));
  return transform;
}

void SceneHelper::CopyPositionAndRotatationFrom(Transform& transform, const Transform& source) {
  transform.SetPosition(source.Position());
  transform.SetRotation(source.Rotation());
}

// Copies the local numbers as they are; under different parents the two objects still end up at
// different places in the world.
void SceneHelper::CopyLocalPositionAndRotatationFrom(Transform& transform, const Transform& source) {
  transform.SetLocalPosition(source.LocalPosition());
  transform.SetLocalRotation(source.LocalRotation());
}

// Scales the object and its offset from `pivot` together, so the pivot point stays where it is.
// The pivot is in the parent's space, like the local position. With x at 4, the pivot at 1 and the
// scale going from 1 to 2, the new x is 1 + 3 * 2 = 7.
void SceneHelper::ScaleAround(Transform& target, Vector3 pivot, Vector3 newScale) {
  const Vector3 a = target.LocalPosition();
  // Has to be taken before the new scale is written. It comes from x alone, so the pivot holds
  // still only when all three axes change by the same factor, and the old x scale must not be 0.
  const float ratio = newScale.x / target.LocalScale().x;
  target.SetLocalScale(newScale);
  target.SetLocalPosition(pivot + (a - pivot) * ratio);
}

// A positive angle turns x towards y: (1, 0) turned by a quarter turn becomes (0, 1).
Vector2 SceneHelper::RotateRad(Vector2 v, float angleRad) {
  const float c = std::cos(angleRad);
  const float s = std::sin(angleRad);
  return Vector2(v.x * c - v.y * s, v.x * s + v.y * c);
}

Vector2 SceneHelper::RotateDeg(Vector2 v, float angleDeg) {
  return RotateRad(v, angleDeg * engine::kDeg2Rad);
}

Vector2 SceneHelper::CreateVector2AngleRad(float angleRad) {
  return Vector2(std::cos(angleRad), std::sin(angleRad));
}

Vector2 SceneHelper::CreateVector2AngleDeg(float angleDeg) {
  return CreateVector2AngleRad(angleDeg * engine::kDeg2Rad);
}

// The angle from the x axis towards y, between minus pi and pi; z is ignored. For (0, 1) it is pi
// / 2.
float SceneHelper::GetAngleRad(Vector3 vector) {
  return std::atan2(vector.y, vector.x);
}

float SceneHelper::GetAngleDeg(Vector3 vector) {
  return GetAngleRad(vector) * engine::kRad2Deg;
}

Vector2 SceneHelper::XZ(Vector3 vector) {
  return Vector2(vector.x, vector.z);
}

// The tolerance is compared with the squared distance, which saves a root: 0.01 accepts points
// less than 0.1 apart.
bool SceneHelper::V3Equal(Vector3 a, Vector3 b, float tolerancy) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < tolerancy;
}

bool SceneHelper::RoughlyEqual(float a, float b, float threshold) {
  return std::fabs(a - b) < threshold;
}

// Linear and not clamped: from 0..10 to 100..200, a value of 5 gives 150 and 15 gives 250. `from1`
// and `to1` must differ, as their difference is the divisor.
float SceneHelper::Remap(float value, float from1, float to1, float from2, float to2) {
  return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

namespace {

// Twice the arctangent, in degrees: the turn whose half-angle tangent is `ratio`.
constexpr float kTwiceAtanToDegrees = 114.59156f;
// Half of a degree in radians.
constexpr float kHalfDegreeToRadians = 0.008726646f;

// The ratio of one vector-part component to w. A zero component is no turn
// about its axis whatever w is; without the test a half turn (w = 0) would give
// 0 / 0 and poison the whole result with NaN.
float HalfAngleTangent(float component, float w) {
  return component == 0.0f ? 0.0f : component / w;
}

// Clamps in degrees, then returns to a half-angle tangent. A tangent of 1 is a 90 degree turn;
// with a bound of 45 it comes back as tan(22.5 degrees), about 0.414. A half turn arrives as an
// infinite tangent, reads as 180 degrees and is cut to the bound like the rest.
float ClampAxis(float tangent, float bound) {
  const float degrees = std::atan(tangent) * kTwiceAtanToDegrees;
  const float clamped = degrees < -bound ? -bound : (degrees > bound ? bound : degrees);
  return std::tan(clamped * kHalfDegreeToRadians);
}

}  // namespace

Quaternion SceneHelper::ClampRotation(Quaternion q, Vector3 bounds) {
  // Dividing by w makes q and -q give the same ratios, hence the same result.
  const float cx = ClampAxis(HalfAngleTangent(q.x, q.w), bounds.x);
  const float cy = ClampAxis(HalfAngleTangent(q.y, q.w), bounds.y);
  const float cz = ClampAxis(HalfAngleTangent(q.z, q.w), bounds.z);
  // The ratios were taken relative to w, so w is 1 here; normalising restores the unit length a
  // rotation needs.
  return glm::normalize(Quaternion(1.0f, cx, cy, cz));
}

// The speed that carries a throw at `angle` radians over `distance`, starting `yOffset` above the
// landing height. Distance 10, offset 0, gravity 10 and an angle of 45 degrees give a speed of 10.
// Gravity is a positive magnitude, and both the cosine and the sum under the last root must be
// above 0, or the result is not a finite number.
float SceneHelper::CalculateLaunchSpeed(float distance, float yOffset, float gravity, float angle) {
  // Always in this order (root of g times distance first): the order fixes the
  // float rounding, so a given launch gives the same speed bit for bit.
  return std::sqrt(gravity) * distance * std::sqrt(1.0f / std::cos(angle)) /
         std::sqrt(2.0f * distance * std::sin(angle) + 2.0f * yOffset * std::cos(angle));
}

Vector2 SceneHelper::CalculateViewportWorldSizeAtDistance(float fieldOfView, float cameraAspect,
                                                          float distance, float aspectRatio) {
  // An aspect ratio of 0 stands for "use the camera's own".
  const float aspect = aspectRatio == 0.0f ? cameraAspect : aspectRatio;
  // Half the vertical angle spans half the height: 90 degrees at distance 5 gives 2 * 1 * 5 = 10,
  // and an aspect of 2 then makes the width 20.
  const float height = 2.0f * std::tan(fieldOfView * 0.5f * engine::kDeg2Rad) * distance;
  return Vector2(aspect * height, height);
}

Vector2 SceneHelper::CalculateViewportWorldSizeAtDistance(const engine::Camera& camera, float distance,
                                                          float aspectRatio) {
  return CalculateViewportWorldSizeAtDistance(camera.fieldOfView, camera.Aspect(), distance, aspectRatio);
}

// ---------------------------------------------------------------------------
// Rectangles, random values, preferences and layers

namespace {

// Lower bound first, not std::clamp: a range crossed over by a negative margin
// (min above max) is then a defined answer, min, rather than undefined behaviour.
float ClampInto(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

constexpr float kTwoPi = 6.2831855f;

}  // namespace

Vector2 SceneHelper::RandomPosition(engine::Random& random, UiRect rect, float extendDistance) {
  // Drawn in separate statements because C++ does not fix the order in which function arguments
  // are evaluated; this way x takes the first draw and y the second.
  const float x = random.Range(rect.XMin() - extendDistance, rect.XMax() + extendDistance);
  const float y = random.Range(rect.YMin() - extendDistance, rect.YMax() + extendDistance);
  return Vector2(x, y);
}

UiRect SceneHelper::RandomSubRect(engine::Random& random, UiRect rect, float width, float height) {
  const float w = std::min(rect.width, width);
  const float h = std::min(rect.height, height);
  // The centre stays half a size away from each edge, so the result lies inside `rect`: for x from
  // 0 to 10 and a width of 4 it falls between 2 and 8. A size larger than the rectangle was cut
  // down above, which leaves the middle as the one possible centre.
  const float cx = random.Range(rect.XMin() + w / 2, rect.XMax() - w / 2);
  const float cy = random.Range(rect.YMin() + h / 2, rect.YMax() - h / 2);
  return UiRect{cx - w / 2, cy - h / 2, w, h};
}

Vector2 SceneHelper::Clamp2(UiRect rect, Vector2 position, float extendDistance) {
  return Vector2(ClampInto(position.x, rect.XMin() - extendDistance, rect.XMax() + extendDistance),
                 ClampInto(position.y, rect.YMin() - extendDistance, rect.YMax() + extendDistance));
}

Vector3 SceneHelper::Clamp3(UiRect rect, Vector3 position, float extendDistance) {
  // The rectangle says nothing about depth, so z passes through unchanged.
  return Vector3(Clamp2(rect, Vector2(position), extendDistance), position.z);
}

// The size grows by twice the distance because the origin moves back by one: x from 0 to 10
// extended by 1 runs from -1 to 11.
UiRect SceneHelper::Extend(UiRect rect, float extendDistance) {
  return UiRect{rect.x - extendDistance, rect.y - extendDistance, rect.width + 2 * extendDistance,
                rect.height + 2 * extendDistance};
}

// Strict on all four sides, so a point on the edge is outside. A positive distance moves the edges
// inwards: for x from 0 to 10 and a distance of 1, x has to lie between 1 and 9.
bool SceneHelper::Contains(UiRect rect, Vector2 position, float extendDistance) {
  return position.x > rect.XMin() + extendDistance && position.y > rect.YMin() + extendDistance &&
         position.x < rect.XMax() - extendDistance && position.y < rect.YMax() - extendDistance;
}

// The corners go round the outline from the minimum corner, so joining each to the next, and the
// last to the first, draws the rectangle without crossing lines.
std::array<Vector2, 4> SceneHelper::GetCornerPoints(UiRect rect) {
  return {Vector2(rect.XMin(), rect.YMin()), Vector2(rect.XMax(), rect.YMin()),
          Vector2(rect.XMax(), rect.YMax()), Vector2(rect.XMin(), rect.YMax())};
}

Vector2 SceneHelper::RandomOnUnitCircle(engine::Random& random) {
  return CreateVector2AngleRad(random.Range(0.0f, kTwoPi));
}

// One draw split at 0.5, never giving 0. RandomBool splits the same way, so a draw that gives -1
// here gives true there.
int SceneHelper::RandomSign(engine::Random& random) {
  return random.Value() < 0.5f ? -1 : 1;
}

bool SceneHelper::RandomBool(engine::Random& random) {
  return random.Value() < 0.5f;
}

bool SceneHelper::PrefsGetBool(const engine::PreferenceStore& prefs, std::string_view key,
                               bool defaultValue) {
  // Stored as an integer, of which only 1 reads as true; any other stored number is false.
  return prefs.GetInt(key, defaultValue ? 1 : 0) == 1;
}

void SceneHelper::PrefsSetBool(engine::PreferenceStore& prefs, std::string_view key, bool value) {
  prefs.SetInt(key, value ? 1 : 0);
}

bool SceneHelper::ContainsLayer(engine::LayerMask mask, int layer) {
  // The low five bits are the layer modulo 32, negative layers included.
  return (mask.bits >> (static_cast<unsigned>(layer) & 31u)) & 1u;
}

// Turns a mask with a single bit set into its layer number: bits of 256 give log2(256) = 8. The
// mask must not be empty, since the logarithm of 0 is minus infinity and has no integer value.
int SceneHelper::LayerMaskToInt(engine::LayerMask mask) {
  return static_cast<int>(std::log2(static_cast<float>(mask.bits)));
}

void SceneHelper::AssignLayerToHierarchy(GameObject& object, int layer) {
  object.SetLayer(layer);
  for (Transform* child : object.transform().Children()) {
    GameObject& go = child->gameObject();
    // An inactive child keeps its layer, and so does everything below it. Called on an inactive
    // object, this changes that object alone, as none of its children is active in the hierarchy.
    if (go.ActiveInHierarchy()) AssignLayerToHierarchy(go, layer);
  }
}

// ---------------------------------------------------------------------------
// Bounds, capsules, canvas, hierarchy and components

engine::Bounds SceneHelper::CombineColliderBounds(std::span<const engine::Collider* const> colliders) {
  // Needs at least one collider, as front() of an empty span is undefined. Starting from a real
  // box rather than a zero one keeps the world origin from being drawn into the result.
  const engine::Bounds first = colliders.front()->Bounds();
  Vector3 min = first.Min();
  Vector3 max = first.Max();
  for (const engine::Collider* collider : colliders.subspan(1)) {
    const engine::Bounds b = collider->Bounds();
    min = glm::min(min, b.Min());
    max = glm::max(max, b.Max());
  }
  // Stored as centre and half size: corners at 2 and 8 give 5 and 3.
  return engine::Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
}

void SceneHelper::GetCapsuleCastData(const engine::CapsuleCollider& characterController, Vector3 origin,
                                     Vector3& point1, Vector3& point2, float& radius) {
  const Vector3 s = characterController.transform().LossyScale();
  const Vector3 c = characterController.center;
  radius = characterController.radius * s.x;
  // The distance between the centres of the two end spheres, which is the height less one radius
  // at each end. Height 2 and radius 0.5 at unit scale leave 1, so point1 lies 0.5 below the
  // capsule's centre and point2 0.5 above it. The capsule is taken as upright; the object's
  // rotation plays no part.
  const float straight = s.y * characterController.height - 2 * radius;
  point1 = origin + s * c + Vector3(0, -1, 0) * (straight / 2);
  point2 = point1 + Vector3(0, 1, 0) * straight;
}

Vector2 SceneHelper::WorldToCanvasPosition(const engine::Canvas& /*canvas*/,
                                           const engine::RectTransform& canvasRect,
                                           const engine::Camera& camera, Vector3 position) {
  const Vector2 screen(camera.WorldToScreenPoint(position));
  Vector2 local(0, 0);
  // The success flag is not needed: a failed conversion leaves (0, 0).
  canvasRect.ScreenPointToLocalPoint(screen, local);
  return local;
}

Transform& SceneHelper::DestroyAllChildren(Transform& transform) {
  engine::Scene& scene = transform.gameObject().scene();
  // Destroyed objects go at the end of the frame, so a caller can still meet these children until
  // then.
  for (Transform* child : transform.Children())
    scene.Destroy(child->gameObject());
  return transform;
}

Transform& SceneHelper::DisableAllChildren(Transform& transform) {
  // A copy: code run by the deactivation may reparent children.
  const std::vector<Transform*> children = transform.Children();
  for (Transform* child : children)
    child->gameObject().SetActive(false);
  return transform;
}

// The search starts at the parent, so the object's own tag does not count. The nearest match wins,
// and nullptr means that no ancestor has the tag.
GameObject* SceneHelper::FindParentWithTag(const GameObject& childObject, std::string_view tag) {
  for (Transform* t = childObject.transform().Parent(); t; t = t->Parent()) {
    if (t->gameObject().CompareTag(tag)) return &t->gameObject();
  }
  return nullptr;
}

namespace {

// Depth first: a child is listed before its own descendants. A match does not end the descent, so
// tagged objects inside a tagged one are found too, while `parent` itself is not tested.
void CollectTagged(const Transform& parent, std::string_view tag, std::vector<GameObject*>& out) {
  for (Transform* child : parent.Children()) {
    if (child->gameObject().CompareTag(tag)) out.push_back(&child->gameObject());
    CollectTagged(*child, tag, out);
  }
}

constexpr std::string_view kCloneSuffix = "(Clone)";

}  // namespace

std::vector<GameObject*> SceneHelper::FindObjectsWithTag(const Transform& parent, std::string_view tag) {
  std::vector<GameObject*> found;
  CollectTagged(parent, tag, found);
  return found;
}

std::string SceneHelper::GetNameWithoutClone(const GameObject& object) {
  const std::string& name = object.Name();
  // Cuts at the first suffix, so "Pad(Clone)(Clone)" becomes "Pad". Without one, find returns npos
  // and substr keeps the whole name.
  return name.substr(0, name.find(kCloneSuffix));
}

void SceneHelper::StripCloneFromName(GameObject& object) {
  object.SetName(GetNameWithoutClone(object));
}

bool SceneHelper::CopyOwnMembers(engine::Component& comp, const engine::Component& other) {
  // The exact types must match; a derived class is refused as well, before anything is written.
  if (typeid(comp) != typeid(other)) return false;
  const engine::MemberTable table = engine::MembersOf(other);
  const std::vector<const engine::ComponentMember*> own = table.DeclaredBy(typeid(other));
  // Properties go first, so a copied field that some property's setter also changes still ends
  // with the source's value.
  for (const auto kind : {engine::ComponentMember::Kind::Property, engine::ComponentMember::Kind::Field}) {
    for (const engine::ComponentMember* member : own) {
      if (member->kind != kind || !member->Writable()) continue;
      const std::any value = member->get(other);
      if (!value.has_value()) continue;  // could not be read: skipped
      // A refusal is skipped as well; the copy goes on with the next member.
      (void)member->set(comp, value);
    }
  }
  // True says that the types matched, not that every member was copied.
  return true;
}

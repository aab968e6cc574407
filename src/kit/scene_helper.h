#pragma once
// SceneHelper: the kit's static helpers. No instances and no state; every
// operation is a static member. None allocates except those that hand back a
// list or a string (the name and scene queries) and the member-by-member
// copies, which read the class's member table.
//
// The operations are grouped by theme, in the same sections here and in
// scene_helper.cpp.
//
// Conventions shared by every operation here:
// - Angles named ...Deg, Euler angles and clamp bounds are degrees; angles
//   named ...Rad and the elevation of CalculateLaunchSpeed are radians.
//   Conversions use engine::kDeg2Rad (0.017453292) and engine::kRad2Deg
//   (57.29578), so results match the rest of the game to the bit.
// - An optional component that is absent keeps the existing value; a present
//   one replaces it whatever its value, 0 included.
// - Nothing checks its arguments: transforms must be live, and the ranges noted
//   on each operation are the caller's to keep (outside them the arithmetic
//   gives infinities or NaN rather than an error).

#include <array>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/layer_mask.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"
#include "platform/ui/ui_rect.h"

namespace engine {
struct Bounds;
class Camera;
class Canvas;
class CapsuleCollider;
class Collider;
class PreferenceStore;
class RectTransform;
}  // namespace engine

class SceneHelper {
 public:
  using Opt = std::optional<float>;

  SceneHelper() = delete;

  // --- Vectors, colours, rotations and transforms --------------------------

  // Component replacement: each present optional replaces that component.
  static engine::Vector2 Change2(engine::Vector2 vector, Opt x = {}, Opt y = {});
  static engine::Vector3 Change3(engine::Vector3 vector, Opt x = {}, Opt y = {}, Opt z = {});
  static engine::Vector4 Change4(engine::Vector4 vector, Opt x = {}, Opt y = {}, Opt z = {}, Opt w = {});
  static engine::Color Change(engine::Color color, Opt r = {}, Opt g = {}, Opt b = {}, Opt a = {});
  // Red, green and blue kept; alpha always set to `a`.
  static engine::Color ChangeAlpha(engine::Color color, float a);

  // Per-axis setters: read the current value, replace the present components as
  // Change3 does and write the result back, even when no component is present.
  // They return `transform`, so calls chain.
  static engine::Transform& SetPosition(engine::Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
  static engine::Transform& SetLocalPosition(engine::Transform& transform, Opt x = {}, Opt y = {},
                                             Opt z = {});
  static engine::Transform& SetLocalScale(engine::Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
  // World scale as Transform::LossyScale reports it. The local scale is solved
  // from the scale the parents contribute, which must have no zero axis.
  static engine::Transform& SetLossyScale(engine::Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
  // World and local rotation as Euler angles in degrees (z, then x, then y).
  static engine::Transform& SetEulerAngles(engine::Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
  static engine::Transform& SetLocalEulerAngles(engine::Transform& transform, Opt x = {}, Opt y = {},
                                                Opt z = {});

  // World position then world rotation of `transform` := those of `source`.
  static void CopyPositionAndRotatationFrom(engine::Transform& transform, const engine::Transform& source);
  // Local position then local rotation of `transform` := those of `source`.
  static void CopyLocalPositionAndRotatationFrom(engine::Transform& transform,
                                                 const engine::Transform& source);
  // Sets the local scale to `newScale` and moves the object so that `pivot`, a
  // point in the parent's space, stays put. The move uses the ratio of the x
  // scales on all three axes, so the pivot stays exactly in place only for
  // uniform scales. The current local x scale must not be 0.
  static void ScaleAround(engine::Transform& target, engine::Vector3 pivot, engine::Vector3 newScale);

  // Counter-clockwise turn of a 2D vector.
  static engine::Vector2 RotateRad(engine::Vector2 v, float angleRad);
  static engine::Vector2 RotateDeg(engine::Vector2 v, float angleDeg);
  // Unit vector at the angle from the +x axis, counter-clockwise.
  static engine::Vector2 CreateVector2AngleRad(float angleRad);
  static engine::Vector2 CreateVector2AngleDeg(float angleDeg);
  // atan2(y, x) of the vector, in [-pi, pi] (or degrees); z plays no part.
  static float GetAngleRad(engine::Vector3 vector);
  static float GetAngleDeg(engine::Vector3 vector);
  // Projection onto the ground plane: (x, z).
  static engine::Vector2 XZ(engine::Vector3 vector);

  // True when the squared distance is below `tolerancy` (strictly). The squared
  // distance meets the tolerance itself, not its square: 0.01 admits 0.1 apart.
  static bool V3Equal(engine::Vector3 a, engine::Vector3 b, float tolerancy);
  // True when |a - b| < threshold (strictly).
  static bool RoughlyEqual(float a, float b, float threshold);
  // Linear map of [from1, to1] onto [from2, to2], extrapolating outside; from1
  // must differ from to1.
  static float Remap(float value, float from1, float to1, float from2, float to2);

  // Limits the turn about each axis separately to [-bounds, +bounds] degrees
  // (bounds non-negative) and returns a unit quaternion. Each axis reads its
  // angle from its own component of the half-angle form, so a turn of more than
  // 180 degrees reads as the shorter turn the other way (190 clamps like -170),
  // and q and -q give the same result. A bound of 0 removes the turn about that
  // axis: bounds (0, b, 0) keep a yaw of at most b degrees and nothing else.
  // A zero component of the vector part always reads as no turn about that
  // axis, also when q.w is 0 (a half turn), where the ratio would have no value.
  static engine::Quaternion ClampRotation(engine::Quaternion q, engine::Vector3 bounds);

  // Launch speed that carries a projectile launched at elevation `angle`
  // (radians above the horizontal) under gravity of magnitude `gravity` through
  // a point `distance` away horizontally and `yOffset` below the launch point
  // (negative when the target is higher). Needs cos(angle) > 0 and a reachable
  // target: distance * sin(angle) + yOffset * cos(angle) > 0.
  static float CalculateLaunchSpeed(float distance, float yOffset, float gravity, float angle);

  // Width and height in world units of a perspective view `distance` in front
  // of a camera with vertical field of view `fieldOfView` (degrees) and aspect
  // ratio `cameraAspect` (width over height). `aspectRatio` replaces the
  // camera's aspect unless it is exactly 0.
  static engine::Vector2 CalculateViewportWorldSizeAtDistance(float fieldOfView, float cameraAspect,
                                                              float distance, float aspectRatio);
  // Width and height in world units of `camera`'s view `distance` in front of
  // it. `aspectRatio` (width over height) replaces the camera's own aspect
  // unless it is exactly 0.
  static engine::Vector2 CalculateViewportWorldSizeAtDistance(const engine::Camera& camera, float distance,
                                                              float aspectRatio);

  // --- Rectangles, random values, preferences and layers -------------------
  //
  // Rectangles are x min, y min, width, height. `extendDistance` is a margin
  // that widens the rectangle on every side, except in Contains, where a
  // positive margin narrows it.

  // x drawn from the widened x range, then y from the widened y range.
  static engine::Vector2 RandomPosition(engine::Random& random, engine::UiRect rect, float extendDistance);
  // A width x height rectangle placed at random inside `rect`. A size larger
  // than `rect` on an axis is cut to `rect`'s own and laid exactly over it.
  static engine::UiRect RandomSubRect(engine::Random& random, engine::UiRect rect, float width, float height);
  // Each axis clamped into the widened range. The lower bound is tested
  // first, so a margin negative enough to cross the range over yields the
  // bound moved in from the minimum edge. Clamp3 leaves z alone.
  static engine::Vector2 Clamp2(engine::UiRect rect, engine::Vector2 position, float extendDistance);
  static engine::Vector3 Clamp3(engine::UiRect rect, engine::Vector3 position, float extendDistance);
  // Every edge moved outwards by `extendDistance` (inwards when negative).
  static engine::UiRect Extend(engine::UiRect rect, float extendDistance);
  // Strictly inside the rectangle narrowed by `extendDistance`: a point on an
  // edge is outside.
  static bool Contains(engine::UiRect rect, engine::Vector2 position, float extendDistance);
  // (x min, y min), (x max, y min), (x max, y max), (x min, y max).
  static std::array<engine::Vector2, 4> GetCornerPoints(engine::UiRect rect);

  // Random values from the engine's source (Component::random(),
  // Engine::GetRandom()); each takes one draw.
  // (cos a, sin a) with a drawn from [0, 2 pi].
  static engine::Vector2 RandomOnUnitCircle(engine::Random& random);
  // -1 when the unit draw is below 0.5, else +1.
  static int RandomSign(engine::Random& random);
  // True when the unit draw is below 0.5.
  static bool RandomBool(engine::Random& random);

  // False for a missing (null) array; otherwise whether it has any element.
  template <std::ranges::sized_range R>
  static bool HasElements(const R& array) {
    return std::ranges::size(array) > 0;
  }
  template <std::ranges::sized_range R>
  static bool HasElements(const R* array) {
    return array && HasElements(*array);
  }
  // An element at an index drawn from [0, size). The only element of a
  // one-element array comes back without a draw; a missing or empty array
  // gives the element type's empty value (nullptr for pointers) without one.
  template <std::ranges::random_access_range R>
  static std::ranges::range_value_t<R> RandomElement(engine::Random& random, const R& items) {
    const auto size = static_cast<int>(std::ranges::size(items));
    if (size == 0) return {};
    if (size == 1) return *std::ranges::begin(items);
    return std::ranges::begin(items)[random.Range(0, size)];
  }
  template <std::ranges::random_access_range R>
  static std::ranges::range_value_t<R> RandomElement(engine::Random& random, const R* items) {
    return items ? RandomElement(random, *items) : std::ranges::range_value_t<R>{};
  }

  // A boolean kept as an integer: true only when the stored value is exactly
  // 1; an absent key reads as `defaultValue`. PrefsSetBool stores 1 or 0 and
  // asks for no save of its own (a store that writes through still does).
  static bool PrefsGetBool(const engine::PreferenceStore& prefs, std::string_view key, bool defaultValue);
  static void PrefsSetBool(engine::PreferenceStore& prefs, std::string_view key, bool value);

  // Whether the mask holds `layer`, taken modulo 32 (layer 33 is layer 1, -1
  // is layer 31).
  static bool ContainsLayer(engine::LayerMask mask, int layer);
  // The layer number of a mask holding one layer: the mask as an unsigned
  // number, to single precision, log base 2, truncated. A mask of several
  // layers gives its highest one, or one more when the float rounds up (all
  // 32 layers give 32). The mask must not be empty.
  static int LayerMaskToInt(engine::LayerMask mask);
  // Puts `object` and every descendant active in the hierarchy on `layer`;
  // inactive children and everything below them keep theirs.
  static void AssignLayerToHierarchy(engine::GameObject& object, int layer);

  // --- Bounds, capsules, canvas, hierarchy and components ------------------

  // The world box around the bounds of every collider; at least one needed.
  static engine::Bounds CombineColliderBounds(std::span<const engine::Collider* const> colliders);
  // The centres of a capsule's lower and upper spheres and its radius in
  // world scale, for a capsule cast from `origin`. The capsule is the shape a
  // character moves with: upright (its height along y), `center` as its
  // offset, scaled by the transform's lossy scale (x for the radius, y for the
  // height). The direction field is not read.
  static void GetCapsuleCastData(const engine::CapsuleCollider& characterController, engine::Vector3 origin,
                                 engine::Vector3& point1, engine::Vector3& point2, float& radius);
  // A world point as a local point of `canvasRect`: projected to the screen
  // with `camera`, then taken into the rect's plane. Canvases here are screen
  // overlays, so the conversion itself needs no camera and `canvas` only names
  // the canvas the rect belongs to. A point that cannot be mapped (the rect
  // edge-on to the screen) gives (0, 0).
  static engine::Vector2 WorldToCanvasPosition(const engine::Canvas& canvas,
                                               const engine::RectTransform& canvasRect,
                                               const engine::Camera& camera, engine::Vector3 position);

  // Destroys the object of every direct child (removed at the end of the
  // frame) and returns `transform`.
  static engine::Transform& DestroyAllChildren(engine::Transform& transform);
  // Deactivates the object of every direct child and returns `transform`.
  static engine::Transform& DisableAllChildren(engine::Transform& transform);
  // The nearest ancestor whose tag is exactly `tag`, from the parent up to
  // the root; the object itself is not tested. nullptr when none matches.
  static engine::GameObject* FindParentWithTag(const engine::GameObject& childObject, std::string_view tag);
  // Every descendant of `parent` tagged `tag`, active or not, in depth-first
  // pre-order; `parent` itself is not tested.
  static std::vector<engine::GameObject*> FindObjectsWithTag(const engine::Transform& parent,
                                                             std::string_view tag);
  // The name cut before the first "(Clone)", or the whole name without one.
  static std::string GetNameWithoutClone(const engine::GameObject& object);
  static void StripCloneFromName(engine::GameObject& object);

  // For each component in order, the first T on its object; components whose
  // object has none (and null entries) are skipped. T may be any class a
  // component derives from, an interface included.
  template <class T>
  static std::vector<T*> GetItemsAsT(std::span<engine::Component* const> objects) {
    std::vector<T*> items;
    for (engine::Component* c : objects) {
      if (!c) continue;
      if (T* t = c->gameObject().GetComponent<T>()) items.push_back(t);
    }
    return items;
  }
  // Copies `other`'s own members into `comp` and returns `comp` as a T: the
  // members `other`'s class declares itself in DeclareMembers (inherited ones
  // are not copied), every writable property first, then every field. A member
  // that cannot be read or written is skipped and the copy goes on. Returns
  // nullptr and copies nothing when `comp` and `other` are not of the same
  // run-time class.
  template <class T>
  static T* GetCopyOf(engine::Component& comp, const T& other) {
    static_assert(std::is_base_of_v<engine::Component, T>);
    if (!CopyOwnMembers(comp, other)) return nullptr;
    return dynamic_cast<T*>(&comp);
  }
  // Adds a new T to `go`, then copies `toAdd` into it (GetCopyOf). When
  // `toAdd` is of a class derived from T the classes differ: the new T stays
  // on `go` uncopied and nullptr is returned.
  template <class T>
  static T* AddComponent(engine::GameObject& go, const T& toAdd) {
    T& added = go.AddComponent<T>();
    return GetCopyOf(static_cast<engine::Component&>(added), toAdd);
  }
  // The copy of GetCopyOf without the cast; false when the classes differ.
  static bool CopyOwnMembers(engine::Component& comp, const engine::Component& other);

  // Every T on the active root objects of `scene` and their active
  // descendants, root by root in the scene's root order, each root in
  // hierarchy order. A query that walks the whole scene: not for per-frame use.
  template <class T>
  static std::vector<T*> FindInterfaces(const engine::Scene& scene) {
    std::vector<T*> found;
    for (engine::GameObject* root : scene.Roots()) {
      if (!root->ActiveInHierarchy()) continue;
      for (T* t : root->GetComponentsInChildren<T>())
        found.push_back(t);
    }
    return found;
  }
};

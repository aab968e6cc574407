#pragma once
// Position, rotation and scale of a GameObject, local to its parent.
//
// World values are derived from the parent chain and cached; any local change
// marks the subtree stale. Rotations are unit quaternions; Euler angles are
// degrees with z applied first, then x, then y (see platform/math). Children
// are kept in the order they were attached, which is the hierarchy order the
// lifecycle and the component searches follow.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace engine {

class GameObject;

// Told when a Transform's local position is set, by anyone: a part that places a Transform of its
// own (an interface element's layout) hears of moves made elsewhere without looking every frame.
class TransformWatcher {
 public:
  virtual void LocalPositionSet() = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vector3 LocalPosition() const { return localPosition_; }
  Quaternion LocalRotation() const { return localRotation_; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(Vector3 s);
  Vector3 LocalEulerAngles() const { return QuaternionToEuler(localRotation_); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }

  Vector3 Position() const { return Vector3(LocalToWorldMatrix()[3]); }
  Quaternion Rotation() const {
    LocalToWorldMatrix();
    return worldRotation_;
  }
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 EulerAngles() const { return QuaternionToEuler(Rotation()); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(EulerToQuaternion(degrees)); }
  // Scale in world space, ignoring any shear a rotated parent would add.
  Vector3 LossyScale() const {
    // Kept with the other world values: colliders ask for it every physics step.
    LocalToWorldMatrix();
    return lossyScale_;
  }

  Vector3 Forward() const { return engine::Rotate(Rotation(), Vector3Forward); }
  Vector3 Right() const { return engine::Rotate(Rotation(), Vector3Right); }
  Vector3 Up() const { return engine::Rotate(Rotation(), Vector3Up); }

  // Inline, as are the world values read from it: most reads find it fresh.
  const Matrix4& LocalToWorldMatrix() const {
    if (stale_) Refresh();
    return world_;
  }
  const Matrix4& WorldToLocalMatrix() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // Rotation only: unaffected by position and scale.
  Vector3 TransformDirection(Vector3 local) const { return engine::Rotate(Rotation(), local); }
  Vector3 InverseTransformDirection(Vector3 world) const;
  // Rotation and scale, no translation.
  Vector3 TransformVector(Vector3 local) const;

  // Turns by Euler angles (degrees) about the object's own axes, or the world's.
  void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
  void Translate(Vector3 offset, bool worldSpace = false);
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3Up);

  Transform* Parent() const { return parent_; }
  // With worldPositionStays the world pose is kept and the local one adjusted;
  // otherwise the local values are kept. Refuses (returns false) to make an
  // object its own ancestor. Moving between scenes is not supported.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const { return *children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& Children() const { return children_; }
  // First direct child with that name, or nullptr.
  Transform* Find(std::string_view name) const;
  bool IsChildOf(const Transform& ancestor) const;
  Transform& Root();
  int SiblingIndex() const;

  // Goes up whenever the world values may have changed: a local value of this transform or of
  // an ancestor set, or the parent changed. Equal counts read at two moments mean the same world
  // values; a part that mirrors the pose elsewhere (the physics world) skips unmoved ones so.
  uint32_t Changes() const { return changes_; }

  // One watcher at most (nullptr for none); a watcher takes itself off before it goes, leaving
  // any other in place.
  void SetWatcher(TransformWatcher* watcher) { watcher_ = watcher; }
  void RemoveWatcher(const TransformWatcher* watcher) {
    if (watcher_ == watcher) watcher_ = nullptr;
  }

 private:
  friend class Scene;
  void MarkStale();
  void Refresh() const;
  // World values fresh and nothing but a move: no turn, unit scale.
  bool OnlyMoves() const {
    LocalToWorldMatrix();
    return onlyMoves_;
  }

  GameObject& owner_;
  TransformWatcher* watcher_ = nullptr;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4 world_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 lossyScale_{1, 1, 1};
  mutable Matrix4 worldInverse_{1.0f};
  mutable bool stale_ = true;
  mutable bool onlyMoves_ = true;
  mutable bool inverseStale_ = true;
  uint32_t changes_ = 0;
};

}  // namespace engine

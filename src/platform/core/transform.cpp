#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace engine {

void Transform::MarkStale() {
  if (stale_) {
    // A stale node's subtree is stale already: world values are only ever
    // computed top-down, after the parent has been refreshed.
    return;
  }
  stale_ = true;
  // Counted on going stale only: a stale subtree has not been read since its
  // last change, so no one can have seen the count in between.
  ++changes_;
  for (Transform* c : children_)
    c->MarkStale();
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkStale();
  if (watcher_) watcher_->LocalPositionSet();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  MarkStale();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkStale();
}

void Transform::Refresh() const {
  const Matrix4 local = TRS(localPosition_, localRotation_, localScale_);
  if (parent_ && parent_->OnlyMoves()) {
    // A parent that is only placed (a group at the start, not turned or scaled) adds its
    // position: what the products below would give, without them. Every runner sits in such
    // a group and is moved every physics step.
    world_ = local;
    world_[3] += Vector4(Vector3(parent_->world_[3]), 0.0f);
    worldRotation_ = glm::normalize(localRotation_);
    lossyScale_ = localScale_;
  } else if (parent_) {
    world_ = parent_->LocalToWorldMatrix() * local;
    worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
    lossyScale_ = parent_->LossyScale() * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  // Under a parent that turns or scales, the product's rotation part can be a hair off the
  // identity even where the rotation comes out exact: only a chain of moves counts.
  onlyMoves_ = (!parent_ || parent_->onlyMoves_) && worldRotation_ == QuaternionIdentity() &&
               lossyScale_ == Vector3(1, 1, 1);
  stale_ = false;
  inverseStale_ = true;
}

const Matrix4& Transform::WorldToLocalMatrix() const {
  const Matrix4& world = LocalToWorldMatrix();
  // Kept until the world values change: a parent that stays put (a group
  // holding the runners) is asked for it by every child placed in world
  // space, every step.
  if (inverseStale_) {
    worldInverse_ = glm::inverse(world);
    inverseStale_ = false;
  }
  return worldInverse_;
}

void Transform::SetPosition(Vector3 p) {
  if (!parent_) {
    SetLocalPosition(p);
  } else if (parent_->OnlyMoves()) {
    SetLocalPosition(p - Vector3(parent_->world_[3]));
  } else {
    SetLocalPosition(parent_->InverseTransformPoint(p));
  }
}

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ && !parent_->OnlyMoves() ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return engine::TransformPoint(LocalToWorldMatrix(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  return engine::TransformPoint(WorldToLocalMatrix(), world);
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
  return engine::Rotate(glm::inverse(Rotation()), world);
}

Vector3 Transform::TransformVector(Vector3 local) const {
  return engine::TransformDirection(LocalToWorldMatrix(), local);
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
  const Quaternion turn = EulerToQuaternion(eulerDegrees);
  if (worldSpace) {
    // Multiplying on the left turns about the world axes; on the right, as below, about the
    // object's own.
    SetRotation(turn * Rotation());
  } else {
    SetLocalRotation(localRotation_ * turn);
  }
}

void Transform::Translate(Vector3 offset, bool worldSpace) {
  // TransformDirection ignores scale, so a local offset of length 1 moves one world unit even
  // under a scaled parent.
  SetPosition(Position() + (worldSpace ? offset : TransformDirection(offset)));
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  const Vector3 forward = worldTarget - Position();
  // A target at the object's own position gives no direction to face, so the rotation is kept.
  if (SqrMagnitude(forward) > 0) SetRotation(LookRotation(forward, worldUp));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this node, so a transform counts as its own child; SetParent relies on that
  // to refuse itself as parent.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  if (parent && parent->IsChildOf(*this)) return false;
  // World values must be read before relinking, since afterwards they would be derived from the
  // new parent.
  const Vector3 worldPosition = Position();
  const Quaternion worldRotation = Rotation();
  const Vector3 worldScale = LossyScale();
  const bool wasActive = owner_.ActiveInHierarchy();

  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  // Attaching appends, so a moved child becomes the last sibling.
  if (parent_) parent_->children_.push_back(this);
  stale_ = false;  // force MarkStale to walk the subtree
  MarkStale();

  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // Divides out the new parent's scale per axis: world scale 6 under a parent scale of 2 gives
    // local 3. An axis where the parent is 0 takes the world value instead of dividing by zero.
    const Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3(1, 1, 1);
    SetLocalScale(Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                          parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                          parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
  }
  owner_.OnParentChanged(wasActive);
  return true;
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->gameObject().Name() == name) return c;
  }
  return nullptr;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return *t;
}

int Transform::SiblingIndex() const {
  // A root gives 0, the same as a first child.
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

}  // namespace engine

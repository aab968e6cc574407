/*
 * Keeps an object's activity flag, components and lookup table in step with the hierarchy. A
 * change of activity or parent takes two passes: RefreshActiveInHierarchy settles the flags down
 * the subtree, then SyncSubtree makes the lifecycle calls, which therefore see the new flags
 * throughout. While building_ is set, lifecycle calls are held back.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string_view name)
    : Object(name), scene_(scene), transform_(*this) {}

// Components go before the transform so that none outlives its object.
GameObject::~GameObject() {
  components_.clear();
}

void GameObject::SetLayer(int layer) {
  layer_ = std::clamp(layer, 0, kLayerCount - 1);
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.Parent();
  // Reads the parent's flag, not its ancestors', so a parent must be refreshed before its
  // children.
  const bool active = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  // Unchanged here means the subtree below already agrees with this object.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  scene_.StructureChanged();
  for (Transform* child : transform_.Children())
    child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool before = activeInHierarchy_;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  // Under an inactive parent only activeSelf_ changes, and no lifecycle call is due.
  if (before != activeInHierarchy_) SyncSubtree();
}

bool GameObject::IsBuilding() const {
  return building_;
}

GameObject& GameObject::CreateChild(std::string_view name) {
  return scene_.CreateObject(name, &transform_);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  c.transform_ = &transform_;
  components_.push_back(std::move(component));
  // Cleared before the sync below, so a lookup made in Awake can find the new component.
  ForgetFound();
  if (!building_) c.SyncLifecycle();
}

void GameObject::ForgetFound() {
  found_.clear();
  scene_.StructureChanged();
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
  scene_.StructureChanged();
  RefreshActiveInHierarchy();
  if (wasActiveInHierarchy != ActiveInHierarchy()) SyncSubtree();
}

void GameObject::SyncSubtree() {
  if (building_) return;
  // Indexed and copied: lifecycle calls may add components or children.
  for (size_t i = 0; i < components_.size(); ++i)
    components_[i]->SyncLifecycle();
  // Copied after this object's components have run, so children they created are included.
  const std::vector<Transform*> children = transform_.Children();
  for (Transform* child : children)
    child->gameObject().SyncSubtree();
}

bool GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
  if (!ActiveInHierarchy()) return false;
  bool received = false;
  // ReceiveMessage stands left of the ||, so later components are still called after one has
  // received the message.
  for (size_t i = 0; i < components_.size(); ++i)
    received = components_[i]->ReceiveMessage(name, arg) || received;
  return received;
}

}  // namespace engine

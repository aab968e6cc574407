#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components.
//
// GameObjects are created and owned by their Scene (Scene::CreateObject,
// Scene::Instantiate, CreateChild) and removed at the end of the frame in
// which Destroy is called. Hold them through Handle<GameObject>.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/type_id.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  static constexpr int kLayerCount = 32;

  GameObject(Scene& scene, std::string_view name);
  ~GameObject() override;

  Scene& scene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string_view tag) { tag_ = tag; }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // 0 to 31; values outside are clamped.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  // This object and every parent active; kept as a flag, updated when an
  // activity or a parent changes.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyPending_; }

  // A new child at the parent's origin, in the same build as its parent.
  GameObject& CreateChild(std::string_view name);

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& c = *owned;
    c.phases_ = Component::UpdatePhases<T>();
    Attach(std::move(owned));
    return c;
  }

  // Lookups by type are answered from a per-object table keyed by the type's
  // id, filled on the first lookup of each type and cleared when a component
  // joins or leaves: games look up the same few types every step, and a cast
  // through the type hierarchy per component per lookup was most of a frame.
  template <class T>
  T* GetComponent() const {
    return static_cast<T*>(Find<T>().first);
  }
  // The T kept in `kept` while it lives, else looked up and kept there: for a part that needs
  // a sibling every step (found on first need, so the order components are added in does not
  // matter).
  template <class T>
  T* KeptComponent(Handle<T>& kept) const {
    if (T* t = kept.Get()) return t;
    kept = GetComponent<T>();
    return kept.Get();
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
  }
  // Depth first from this object, in hierarchy order. Inactive objects are
  // searched only with includeInactive (this object itself always is).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children()) {
      GameObject& go = child->gameObject();
      if (!includeInactive && !go.ActiveInHierarchy()) continue;
      if (auto* t = go.GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // The same into `out`, cleared first: a caller that keeps the vector
  // allocates nothing once it has grown to size (per-step queries).
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren(out, includeInactive);
  }
  // Calls fn(T&) on each of this object's components of type T, in order,
  // allocating nothing: for walks made every frame. fn must not add or remove
  // components of this object.
  template <class T, class Fn>
  void ForEachComponent(Fn&& fn) const {
    const Found f = Find<T>();
    if (f.count == 1) fn(*static_cast<T*>(f.first));
    if (f.count <= 1) return;
    for (const auto& c : components_) {
      if (c->destroyPending_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
    }
  }
  // This object first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls the named message on every component of this object that has it.
  // Returns false when none has. Inactive objects receive nothing.
  bool SendMessage(std::string_view name, const MessageArg& arg = {});

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  // What a lookup of one type found on this object: the first match and how
  // many there are.
  struct Found {
    TypeIdValue type;
    void* first;
    size_t count;
  };
  template <class T>
  Found Find() const {
    const TypeIdValue type = TypeId<T>();
    for (const Found& f : found_) {
      if (f.type == type) return f;
    }
    Found f{type, nullptr, 0};
    for (const auto& c : components_) {
      if (c->destroyPending_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) {
        if (f.count++ == 0) f.first = t;
      }
    }
    found_.push_back(f);
    return f;
  }
  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    const Found f = Find<T>();
    if (f.count == 0) return;
    if (f.count == 1) {
      out.push_back(static_cast<T*>(f.first));
      return;
    }
    for (const auto& c : components_) {
      if (c->destroyPending_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  // Called whenever the set of findable components changes.
  void ForgetFound();
  void RefreshActiveInHierarchy();

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    AppendComponents(out);
    for (Transform* child : transform_.Children()) {
      const GameObject& go = child->gameObject();
      if (!includeInactive && !go.ActiveInHierarchy()) continue;
      go.CollectInChildren(out, includeInactive);
    }
  }

  void Attach(std::unique_ptr<Component> component);
  void OnParentChanged(bool wasActiveInHierarchy);
  // Lifecycle of every component in the subtree, in hierarchy order.
  void SyncSubtree();
  bool IsBuilding() const;

  Scene& scene_;
  Transform transform_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool building_ = false;  // part of a template build whose lifecycle has not begun
  bool destroyPending_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<Found> found_;
};

inline bool Component::IsActiveAndEnabled() const {
  return enabled_ && awoken_ && !tornDown_ && !owner_->building_ && owner_->activeInHierarchy_;
}

}  // namespace engine

#pragma once
// The set of live GameObjects of one engine, and the component searches
// that reach across it.
//
// Destroy() marks an object (with its subtree) or a component; it stays usable
// for the rest of the frame and is removed at the frame's end: OnDisable for
// every enabled component, then OnDestroy, both in hierarchy order, after
// which handles to it read as missing.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/template.h"

namespace engine {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine) : engine_(engine) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }

  // A new empty object at the origin (or at the parent's origin).
  GameObject& CreateObject(std::string_view name, Transform* parent = nullptr);
  // Builds a copy of `source`. With a parent, the root keeps the template's
  // local pose under it; without one it sits at the scene root.
  GameObject& Instantiate(const Template& source, Transform* parent = nullptr);
  // Builds a copy of `source` at a world pose, set before any of its
  // components wakes.
  GameObject& Instantiate(const Template& source, Vector3 position, Quaternion rotation);

  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // First component of type T on an active object, in creation order.
  template <class T>
  T* FindFirstObjectByType() const {
    for (const auto& go : objects_) {
      if (!go->ActiveInHierarchy() || go->building_) continue;
      if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsByType() const {
    std::vector<T*> out;
    FindObjectsByType(out);
    return out;
  }
  // The same into `out` (cleared first): a caller that keeps the vector
  // finds without allocating once it has grown.
  template <class T>
  void FindObjectsByType(std::vector<T*>& out) const {
    out.clear();
    for (const auto& go : objects_) {
      if (!go->ActiveInHierarchy() || go->building_) continue;
      for (const auto& c : go->Components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      }
    }
  }
  // First active object with this name, in creation order.
  GameObject* Find(std::string_view name) const;
  std::vector<GameObject*> Roots() const;
  int ObjectCount() const { return static_cast<int>(objects_.size()); }

  // Changes whenever the tree changes shape (an object created, reparented or removed), an
  // object's activity in the hierarchy changes, or an object gains or loses a component: what
  // is worked out from the tree (the interface's layout walk) stays valid while it stays.
  uint64_t StructureVersion() const { return structureVersion_; }
  // Goes up with every Destroy call that marks something: a part that mirrors scene members
  // elsewhere (the physics world) looks for destroyed ones only after it moved.
  uint64_t DestroyRequests() const { return destroyRequests_; }

  // --- engine internals -------------------------------------------------
  // Calls `fn` on every awoken component, in the order they woke. Components
  // that wake during the walk are not visited until the next walk.
  template <class Fn>
  void ForEachLiveComponent(Fn&& fn) {
    ForEachIn(live_[kAllLive], fn);
  }
  // The same over the awoken components whose class overrides that update
  // (see Component::UpdatePhases): most components have no per-step work, and
  // the phases walk only those that do.
  template <class Fn>
  void ForEachLiveFixedUpdater(Fn&& fn) {
    ForEachIn(live_[kFixedLive], fn);
  }
  template <class Fn>
  void ForEachLiveUpdater(Fn&& fn) {
    ForEachIn(live_[kUpdateLive], fn);
  }
  template <class Fn>
  void ForEachLiveLateUpdater(Fn&& fn) {
    ForEachIn(live_[kLateLive], fn);
  }
  void RunPendingStarts();
  void FlushDestroyed();

 private:
  friend class GameObject;
  friend class Component;

  template <class Fn>
  static void ForEachIn(const std::vector<Component*>& list, Fn& fn) {
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
      if (Component* c = list[i]) fn(*c);
    }
  }
  void RegisterLive(Component& c);
  void Unlist(Component& c);
  void QueueStart(Component& c) { startQueue_.emplace_back(&c); }
  template <class Place>
  GameObject& BuildCopy(const Template& source, Place&& place);
  void FinishBuild();
  void TearDown(GameObject& root);
  void TearDown(Component& c);
  void Remove(GameObject& root);
  void Remove(Component& c);
  void StructureChanged() { ++structureVersion_; }

  Engine& engine_;
  uint64_t structureVersion_ = 0;
  uint64_t destroyRequests_ = 0;
  std::vector<std::unique_ptr<GameObject>> objects_;
  // Awoken components: all of them, and those of each update phase; holes are
  // compacted after each flush.
  enum LiveList { kAllLive, kFixedLive, kUpdateLive, kLateLive, kLiveLists };
  std::vector<Component*> live_[kLiveLists];
  std::vector<Handle<Component>> startQueue_;
  std::vector<Handle<Object>> destroyQueue_;
  std::vector<Handle<GameObject>> built_;
  int buildDepth_ = 0;
};

}  // namespace engine

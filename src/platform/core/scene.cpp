#include "platform/core/scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {

template <class Fn>
void PreOrder(GameObject& root, Fn&& fn) {
  fn(root);
  // A copy: the callbacks may attach or detach children.
  const std::vector<Transform*> children = root.transform().Children();
  for (Transform* c : children)
    PreOrder(c->gameObject(), fn);
}

bool InsideDestroyedObject(const Transform* t) {
  for (; t; t = t->Parent()) {
    if (t->gameObject().IsDestroyed()) return true;
  }
  return false;
}

}  // namespace

Scene::~Scene() {
  // OnDisable and OnDestroy may create objects (debris, effects) that wake at once; they are torn
  // down in a further round so their OnDisable/OnDestroy run too. A scene that keeps spawning
  // while it closes is cut off after a few rounds.
  constexpr int kTeardownRounds = 8;
  for (int round = 0; round < kTeardownRounds && !objects_.empty(); ++round) {
    for (GameObject* root : Roots())
      Destroy(*root);
    FlushDestroyed();
  }
  if (!objects_.empty()) Log::Warning("objects kept appearing while the scene closed; the rest were dropped");
  objects_.clear();
}

GameObject& Scene::CreateObject(std::string_view name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, name));
  GameObject& go = *objects_.back();
  StructureChanged();
  go.building_ = buildDepth_ > 0 || (parent && parent->gameObject().building_);
  if (go.building_) built_.emplace_back(&go);
  if (parent) go.transform().SetParent(parent, false);
  return go;
}

template <class Place>
GameObject& Scene::BuildCopy(const Template& source, Place&& place) {
  ++buildDepth_;
  GameObject& root = CreateObject(source.Name());
  source.Build(root);
  place(root.transform());
  --buildDepth_;
  if (buildDepth_ == 0) FinishBuild();
  return root;
}

GameObject& Scene::Instantiate(const Template& source, Transform* parent) {
  return BuildCopy(source, [parent](Transform& t) {
    if (parent) t.SetParent(parent, false);
  });
}

GameObject& Scene::Instantiate(const Template& source, Vector3 position, Quaternion rotation) {
  return BuildCopy(source, [&](Transform& t) { t.SetPositionAndRotation(position, rotation); });
}

void Scene::FinishBuild() {
  std::vector<Handle<GameObject>> built;
  built.swap(built_);
  std::unordered_set<GameObject*> inBuild;
  for (auto& h : built) {
    if (GameObject* go = h.Get()) inBuild.insert(go);
  }
  std::vector<GameObject*> tops;
  for (auto& h : built) {
    GameObject* go = h.Get();
    if (!go) continue;
    Transform* parent = go->transform().Parent();
    if (!parent || !inBuild.contains(&parent->gameObject())) tops.push_back(go);
  }
  for (GameObject* go : inBuild)
    go->building_ = false;
  for (GameObject* top : tops) {
    PreOrder(*top, [](GameObject& go) {
      for (size_t i = 0; i < go.components_.size(); ++i)
        go.components_[i]->OnValidate();
    });
  }
  for (GameObject* top : tops)
    top->SyncSubtree();
}

void Scene::RegisterLive(Component& c) {
  const bool listed[kLiveLists] = {true, (c.phases_ & Component::kFixedUpdatePhase) != 0,
                                   (c.phases_ & Component::kUpdatePhase) != 0,
                                   (c.phases_ & Component::kLateUpdatePhase) != 0};
  for (int l = 0; l < kLiveLists; ++l) {
    if (!listed[l]) continue;
    c.liveIndex_[l] = live_[l].size();
    live_[l].push_back(&c);
  }
}

void Scene::Unlist(Component& c) {
  if (!c.awoken_) return;
  for (int l = 0; l < kLiveLists; ++l) {
    const size_t i = c.liveIndex_[l];
    if (i < live_[l].size() && live_[l][i] == &c) live_[l][i] = nullptr;
  }
}

void Scene::Destroy(GameObject& object) {
  if (object.destroyPending_) return;
  // Only the objects are marked: their components stay findable for the rest
  // of the frame, so code still running on them finds its own parts. A
  // component destroyed on its own is the one that stops being found.
  PreOrder(object, [](GameObject& go) { go.destroyPending_ = true; });
  ++destroyRequests_;
  destroyQueue_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  ++destroyRequests_;
  component.gameObject().ForgetFound();
  destroyQueue_.emplace_back(&component);
}

void Scene::RunPendingStarts() {
  // Starts may enable further components; they start in this same phase.
  while (!startQueue_.empty()) {
    std::vector<Handle<Component>> batch;
    batch.swap(startQueue_);
    for (auto& h : batch) {
      Component* c = h.Get();
      if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void Scene::TearDown(Component& c) {
  if (c.tornDown_) return;
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    c.OnDisable();
  }
  engine_.Routines().StopAllOf(&c);
  engine_.Invokes().CancelAll(c);
}

void Scene::TearDown(GameObject& root) {
  PreOrder(root, [this](GameObject& go) {
    for (size_t i = 0; i < go.components_.size(); ++i)
      TearDown(*go.components_[i]);
  });
  PreOrder(root, [this](GameObject& go) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
      Component& c = *go.components_[i];
      if (c.tornDown_) continue;
      // Again: an earlier OnDisable or OnDestroy may have started a routine on this component or
      // created it (in a new child) after the first walk; nothing of it may outlive the object.
      TearDown(c);
      c.tornDown_ = true;
      if (c.awoken_) c.OnDestroy();
    }
  });
}

void Scene::Remove(Component& c) {
  Unlist(c);
  GameObject& owner = c.gameObject();
  std::erase_if(owner.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  owner.ForgetFound();
}

void Scene::Remove(GameObject& root) {
  StructureChanged();
  if (Transform* parent = root.transform().Parent()) std::erase(parent->children_, &root.transform());
  root.transform().parent_ = nullptr;
  std::unordered_set<const GameObject*> doomed;
  PreOrder(root, [&](GameObject& go) {
    doomed.insert(&go);
    for (auto& c : go.components_)
      Unlist(*c);
  });
  std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p) { return doomed.contains(p.get()); });
}

void Scene::FlushDestroyed() {
  // OnDestroy may destroy further objects; they go in this same flush.
  bool removedAny = false;
  while (!destroyQueue_.empty()) {
    std::vector<Handle<Object>> batch;
    batch.swap(destroyQueue_);
    // Parts of an object that goes as well are torn down with it, so a subtree keeps hierarchy
    // order (all OnDisable, then all OnDestroy) whatever order the Destroy calls came in.
    std::erase_if(batch, [](const Handle<Object>& h) {
      if (auto* go = h.As<GameObject>()) return InsideDestroyedObject(go->transform().Parent());
      if (auto* c = h.As<Component>()) return InsideDestroyedObject(&c->transform());
      return true;
    });
    for (auto& h : batch) {
      if (auto* go = h.As<GameObject>()) {
        TearDown(*go);
      } else if (auto* c = h.As<Component>()) {
        TearDown(*c);
        if (!c->tornDown_) {
          c->tornDown_ = true;
          if (c->awoken_) c->OnDestroy();
        }
      }
    }
    for (auto& h : batch) {
      if (auto* go = h.As<GameObject>()) {
        Remove(*go);
        removedAny = true;
      } else if (auto* c = h.As<Component>()) {
        Remove(*c);
        removedAny = true;
      }
    }
  }
  if (removedAny) {
    for (int l = 0; l < kLiveLists; ++l) {
      std::erase(live_[l], nullptr);
      for (size_t i = 0; i < live_[l].size(); ++i)
        live_[l][i]->liveIndex_[l] = i;
    }
  }
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& go : objects_) {
    if (go->Name() == name && go->ActiveInHierarchy() && !go->building_) return go.get();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> roots;
  for (const auto& go : objects_) {
    if (!go->transform().Parent()) roots.push_back(go.get());
  }
  return roots;
}

}  // namespace engine

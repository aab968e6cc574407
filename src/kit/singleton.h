#pragma once
// Singleton<T>: one shared component of class T, reachable from anywhere
// through T::Instance(). T derives from Singleton<T> (so T is a component):
//
//   class Jukebox : public Singleton<Jukebox> { ... };
//   if (Jukebox* box = Jukebox::Instance()) box->Play();
//
// The first Instance() read takes the first T on an active object of the
// running engine's scene; when there is none it creates a scene object named
// "<T's qualified C++ name> (Singleton)" (for example "Velmora::Jukebox
// (Singleton)") with a T on it. Later reads return that same component while it
// lives.
//
// Once any T is destroyed (the engine shutting down included, which stands for
// the app quitting) the type is shutting down for good: every later read logs
// the warning "[Singleton] Instance '<name>' already destroyed. Returning null."
// and returns nullptr, even when another T exists. Callers test the result.
// A T that overrides OnDestroy must call Singleton<T>::OnDestroy().
//
// Notes:
// - Scene loading does not exist yet (there is one scene). A created instance
//   is only marked to survive scene loads (SurvivesSceneLoads()), for the day a
//   scene loader honours the mark; a found one is not marked.
// - The shutting-down test is made before the per-type lock is taken, and the
//   lookup and creation run under it. The lock is not reentrant, so a created
//   T is woken (Awake, OnEnable) only after the lock is released; a T may
//   therefore read Instance() from its own Awake and gets itself.
// - With no engine running there is no scene: Instance() returns nullptr.
// The engine calls inside belong on the main thread.

#include <atomic>
#include <mutex>

#include "kit/type_name.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance();

  // True for an instance this class created; see the notes above.
  bool SurvivesSceneLoads() const { return survivesSceneLoads_; }

  void OnDestroy() override { m_ShuttingDown = true; }

 private:
  // Set once an instance is going away; from then on none is handed out. Read
  // outside the lock, hence atomic.
  static inline std::atomic<bool> m_ShuttingDown{false};
  // Guards the lookup and creation of the instance.
  static inline std::mutex m_Lock;
  // The instance once found or created; reads as nullptr once destroyed.
  static inline engine::Handle<T> m_Instance;

  bool survivesSceneLoads_ = false;
};

template <class T>
T* Singleton<T>::Instance() {
  if (m_ShuttingDown) {
    engine::Log::Warning("[Singleton] Instance '" + Velmora::QualifiedTypeName<T>() +
                         "' already destroyed. Returning null.");
    return nullptr;
  }
  T* instance = nullptr;
  engine::GameObject* created = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    instance = m_Instance.Get();
    if (!instance) {
      engine::Engine* running = engine::Engine::Current();
      if (!running) return nullptr;
      engine::Scene& scene = running->GetScene();
      instance = scene.FindFirstObjectByType<T>();
      if (!instance) {
        // Built inactive, so that nothing of T runs while the lock is held.
        created = &scene.CreateObject(Velmora::QualifiedTypeName<T>() + " (Singleton)");
        created->SetActive(false);
        instance = &created->AddComponent<T>();
        static_cast<Singleton<T>*>(instance)->survivesSceneLoads_ = true;
      }
      m_Instance = instance;
    }
  }
  if (created) created->SetActive(true);
  return instance;
}

#pragma once
// The engine's preference store, as a per-engine system: what the game's
// progress and switches persist in.
//
//   engine::PreferenceStore& prefs = engine::Preferences::Of(engine);
//
// An engine starts with a MemoryPreferenceStore, so tests and headless runs
// never touch the player's saved data; the app hands it a FilePreferenceStore
// with SetStore before the scene is built (values read before the swap came
// from the memory store and are not carried over). Like every system it is
// destroyed after the scene, so components may still write to it while they
// are torn down.

#include <memory>

#include "platform/core/engine.h"
#include "platform/prefs/preference_store.h"

namespace engine {

class Preferences final : public EngineSystem {
 public:
  explicit Preferences(Engine&) : store_(std::make_unique<MemoryPreferenceStore>()) {}

  // The engine's store, made on first use.
  static PreferenceStore& Of(Engine& engine) { return engine.System<Preferences>().Store(); }

  PreferenceStore& Store() { return *store_; }
  // Replaces the store; the old one is destroyed. A null store is ignored.
  void SetStore(std::unique_ptr<PreferenceStore> store) {
    if (store) store_ = std::move(store);
  }

 private:
  std::unique_ptr<PreferenceStore> store_;
};

}  // namespace engine

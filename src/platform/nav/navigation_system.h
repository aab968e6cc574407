#pragma once
// The active navigation system: rebuilds the walkable graph of the level in
// the scene when asked. The graph itself comes with the navmesh builder; until
// then a scan records that it was asked for and builds nothing.

#include <cstdint>

#include "platform/core/engine.h"

namespace engine {

class NavigationSystem final : public EngineSystem {
 public:
  explicit NavigationSystem(Engine& engine) : engine_(engine) {}
  static NavigationSystem& Active(Engine& engine) { return engine.System<NavigationSystem>(); }

  // Rescans every graph at once, dropping the previous level's.
  void Scan() { ++scanCount_; }
  int64_t ScanCount() const { return scanCount_; }

 private:
  [[maybe_unused]] Engine& engine_;
  int64_t scanCount_ = 0;
};

}  // namespace engine

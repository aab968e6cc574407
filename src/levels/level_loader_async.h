#pragma once
// Puts one level into the scene: destroys the instance there, builds a fresh
// one from the level set's template a frame later, and announces it one more
// frame later on onLevelLoaded. Exactly one level instance exists at a time.

#include "platform/core/component.h"
#include "platform/shared/shared.h"

namespace Velmora {

class LevelLoaderAsync : public engine::Component {
 public:
  // Entry i: the template of level i. Set here or handed over at start by a LevelManagerDebugger
  // on this object or above it.
  engine::ObjectList* levelSet = nullptr;
  engine::SignalChannel* onLevelLoaded = nullptr;      // raised once per completed load
  engine::SharedObject* currentLevelObject = nullptr;  // the level instance now in the scene
  bool waitSignalBeforeLoad = false;                   // hold requests until LoadAfterSignal
  int levelToLoad = 0;                                 // the held request; the last one wins

  void StartLoadingLevel(int levelIndex);
  // Loads the held index; does not look at waitSignalBeforeLoad.
  void LoadAfterSignal();

  // levelSet (see above), onLevelLoaded and currentLevelObject.
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 private:
  engine::Routine LoadLevel(int levelIndex);
};

}  // namespace Velmora

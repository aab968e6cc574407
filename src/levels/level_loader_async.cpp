#include "levels/level_loader_async.h"

#include <string>

#include "levels/level_manager_debugger.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reference_check.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"

namespace Velmora {

void LevelLoaderAsync::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("levelSet", levelSet || gameObject().GetComponentInParent<LevelManagerDebugger>());
  check.Required("onLevelLoaded", onLevelLoaded);
  check.Required("currentLevelObject", currentLevelObject);
}

void LevelLoaderAsync::StartLoadingLevel(int levelIndex) {
  if (waitSignalBeforeLoad) {
    levelToLoad = levelIndex;
    return;
  }
  StartRoutine(LoadLevel(levelIndex));
}

void LevelLoaderAsync::LoadAfterSignal() {
  StartRoutine(LoadLevel(levelToLoad));
}

engine::Routine LevelLoaderAsync::LoadLevel(int levelIndex) {
  // Refused before anything is destroyed: a bad index must not cost the
  // player the level that is running.
  const int count = levelSet->Count();
  const auto* source =
      levelIndex >= 0 && levelIndex < count ? levelSet->GetAs<engine::Template>(levelIndex) : nullptr;
  if (!source) {
    engine::Log::Error("level " + std::to_string(levelIndex) + " is not in the level set of " +
                       std::to_string(count) + " levels; the current level stays");
    co_return;
  }

  if (currentLevelObject) {
    if (auto* previous = engine::ObjectAs<engine::GameObject>(currentLevelObject->Value())) {
      engine::Handle<engine::GameObject> old = previous;
      scene().Destroy(*previous);
      co_await engine::NextFrame();  // the old level is removed at the end of this frame
      // A request made between two frames sees its destruction only at the end
      // of the next one: wait for it, so the two levels never share a frame.
      co_await engine::WaitUntil{[old] { return old.IsMissing(); }};
    }
  }

  engine::GameObject& level = scene().Instantiate(*source);
  currentLevelObject->SetValue(&level);

  co_await engine::NextFrame();
  onLevelLoaded->Raise();
}

}  // namespace Velmora

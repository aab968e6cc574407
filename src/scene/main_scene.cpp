#include "scene/main_scene.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

using Velmora::LevelLoaderAsync;
using Velmora::LevelManagerDebugger;
using Velmora::LevelSaveManager;

namespace {

void BindRoad(GameAssets& a, MainScene& s) {
  // 1. Start-up: the level manager's first request reaches the progress store.
  a.requestLevel.AddListener(s.saveManager, &LevelSaveManager::UpdatePlayerPref);
  // 2. The store announces the index to play; the loader loads it.
  a.dataLoaded.AddListener(s.levelLoader, &LevelLoaderAsync::StartLoadingLevel);
  // 3. The loader raises onLevelLoaded; the race director will answer it.
  // 7. Each finished race counts one level played.
  a.raceEnd.AddListener(s.saveManager, &LevelSaveManager::UpdatePlayerTotalLevel);
  // 8. The player's next-level request advances the index and requests again.
  a.requestNextLevel.AddListener(s.levelManager, &LevelManagerDebugger::NextLevelRaise);
}

}  // namespace

MainScene BuildMainScene(engine::Engine& engine, GameAssets& assets, const MainSceneSettings& settings) {
  MainScene s;
  engine::Template main("Main", [&](engine::GameObject& root) {
    engine::GameObject& levels = root.CreateChild("Level Manager");
    s.levelManager = &levels.AddComponent<LevelManagerDebugger>();
    s.levelManager->levelSet = &assets.levelSet;
    s.levelManager->currentLevel = engine::IntRef::Bound(assets.currentLevel);
    s.levelManager->requestLevel = &assets.requestLevel;
    s.levelManager->unlockedNewLevel = &assets.unlockedNewLevel;
    s.levelManager->skippableLevelsIndex = &assets.tutorialLevels;
    s.levelManager->forceLevel = settings.forceLevel;
    s.levelManager->forceLevelIndex = settings.forceLevelIndex;

    s.saveManager = &levels.CreateChild("Level Save Manager").AddComponent<LevelSaveManager>();
    s.saveManager->dataLoaded = &assets.dataLoaded;
    s.saveManager->currentLevel = &assets.currentLevel;
    s.saveManager->levelsPlayed = &assets.levelsPlayed;

    s.levelLoader = &levels.CreateChild("Level Loader").AddComponent<LevelLoaderAsync>();
    s.levelLoader->onLevelLoaded = &assets.onLevelLoaded;
    s.levelLoader->currentLevelObject = &assets.currentLevelObject;
    s.levelLoader->waitSignalBeforeLoad = settings.waitSignalBeforeLoad;

    BindRoad(assets, s);
  });
  engine.GetScene().Instantiate(main);
  return s;
}

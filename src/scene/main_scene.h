#pragma once
// The main scene: the objects that live for the whole run (level manager,
// race director, standings, countdown, end panel, camera, canvas) and the
// bindings that close the road of one level.

#include <vector>

#include "levels/level_loader_async.h"
#include "levels/level_manager_debugger.h"
#include "levels/level_save_manager.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/ui/button.h"
#include "race/end_panel_behaviour.h"
#include "race/game_manager.h"
#include "race/race_manager.h"
#include "race/ui_countdown_manager.h"
#include "scene/game_assets.h"
#include "scene/settings_menu.h"
#include "services/analytics_adapter.h"
#include "services/audio_behaviour.h"
#include "services/manager_instance.h"
#include "services/simple_manager.h"
#include "services/social_sdk_init.h"
#include "services/vibration_behaviour.h"
#include "tutorial/launch_tutorial.h"
#include "tutorial/tutorial_manager.h"
#include "widgets/fade_manager_behaviour.h"
#include "widgets/update_label_behaviour.h"

class CameraFollow;
class CameraManager;
class TimerHelper;

class LevelTitle;

struct MainSceneSettings {
  bool forceLevel = false;
  int forceLevelIndex = 0;
  bool waitSignalBeforeLoad = false;
  // The screen fades to covered before each load and clears once the level is in (the game's
  // flow); off, levels swap in the frames the loader takes (the loader's own timing).
  bool fadeBetweenLevels = false;
};

struct MainScene {
  Velmora::LevelManagerDebugger* levelManager = nullptr;
  Velmora::LevelSaveManager* saveManager = nullptr;
  Velmora::LevelLoaderAsync* levelLoader = nullptr;
  GameManager* gameManager = nullptr;
  RaceManager* raceManager = nullptr;
  UICountdownManager* countdown = nullptr;
  Velmora::Managers::EndPanelBehaviour* endPanel = nullptr;
  engine::Button* winNextButton = nullptr;
  engine::Button* loseNextButton = nullptr;
  engine::GameObject* canvas = nullptr;                        // the interface's root canvas
  Velmora::Widgets::TutorialManager* tutorialPanel = nullptr;  // the start and tutorial prompts
  LaunchTutorial* launchTutorial = nullptr;                    // destroyed by its Init above the first level
  CameraManager* cameraManager = nullptr;
  CameraFollow* cameraFollow = nullptr;
  SettingsMenu settings;                                         // the cog's menu with the two switches
  Velmora::Widgets::UpdateLabelBehaviour* levelLabel = nullptr;  // "Level 3: Narrow Bridge" during the race
  LevelTitle* levelTitle = nullptr;  // the name beside the number, on the label and the end panels
  Velmora::Managers::FadeManagerBehaviour* fade = nullptr;  // covers the screen between levels

  // The services: the switches, the sounds of the race and the interface (sharing the audio
  // manager's one source), haptics, analytics and the social SDK.
  Velmora::Managers::ManagerInstance* soundManager = nullptr;
  Velmora::Managers::SimpleManager* vibrationManager = nullptr;
  struct Sounds {
    // One per number, timed to its appearance: ticks for the numbers, the go sound for the last
    // entry (the go signal), which the race starts after.
    std::vector<TimerHelper*> countdownTicks;
    Velmora::Managers::AudioBehaviour* tick = nullptr;
    Velmora::Managers::AudioBehaviour* go = nullptr;
    Velmora::Managers::AudioBehaviour* win = nullptr;
    Velmora::Managers::AudioBehaviour* lose = nullptr;
    Velmora::Managers::AudioBehaviour* click = nullptr;
  } sounds;
  Velmora::Managers::VibrationBehaviour* vibration = nullptr;
  Velmora::AnalyticsAdapter* analytics = nullptr;
  SocialSdkInit* socialSdk = nullptr;
};

// Builds the main scene into the engine's scene and makes its bindings.
MainScene BuildMainScene(engine::Engine& engine, GameAssets& assets, const MainSceneSettings& settings = {});

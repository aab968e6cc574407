#pragma once
// The game's shared assets: every variable, channel and list the road of one
// level uses, created once per run and named as the components name them.
// They outlive the scene, so components may keep plain pointers to them.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/template.h"
#include "platform/shared/shared.h"
#include "runners/character_settings.h"
#include "services/sound_set.h"

struct GameAssets {
  GameAssets();
  GameAssets(const GameAssets&) = delete;
  GameAssets& operator=(const GameAssets&) = delete;

  // Level progress and loading.
  engine::SharedInt currentLevel{"currentLevel"};
  engine::SharedInt levelsPlayed{"levelsPlayed"};
  engine::SharedObject currentLevelObject{"currentLevelObject"};
  engine::IntChannel requestLevel{"requestLevel"};
  engine::IntChannel dataLoaded{"dataLoaded"};
  engine::SignalChannel onLevelLoaded{"onLevelLoaded"};
  engine::SignalChannel unlockedNewLevel{"unlockedNewLevel"};
  engine::ObjectList levelSet{"levelSet"};
  engine::IntList tutorialLevels{"tutorialLevels"};

  // Race flow.
  engine::SignalChannel raceSetup{"raceSetup"};
  engine::SignalChannel raceStart{"raceStart"};
  engine::SignalChannel raceEnd{"raceEnd"};
  engine::SignalChannel showTutorial{"showTutorial"};
  engine::SignalChannel hideTutorial{"hideTutorial"};
  engine::SignalChannel showCountdown{"showCountdown"};
  engine::SignalChannel countdownFinished{"countdownFinished"};
  engine::SignalChannel showEndGamePanel{"showEndGamePanel"};
  engine::SignalChannel winLevel{"winLevel"};
  engine::SignalChannel failLevel{"failLevel"};
  engine::SignalChannel onFirstRunnerFinished{"onFirstRunnerFinished"};
  engine::SignalChannel requestNextLevel{"requestNextLevel"};
  engine::SignalChannel fadeCompleted{"fadeCompleted"};  // the screen is covered
  engine::SharedBool isGameWin{"isGameWin"};

  // Runners, finish and standings.
  engine::ObjectList allRunners{"allRunners"};
  engine::ObjectList finishedRunners{"finishedRunners"};
  engine::ObjectChannel runnerFinished{"runnerFinished"};  // the finished list's added notification
  engine::ObjectList finishSlots{"finishSlots"};
  engine::SharedObject currentFrontRunner{"currentFrontRunner"};
  engine::SharedObject placementCanvas{"placementCanvas"};
  engine::SharedObject playerRunner{"playerRunner"};
  // The current level's row of finish slots: the camera follows the player
  // up to it and frames it at the end.
  engine::SharedObject finishRow{"finishRow"};
  Velmora::CharacterSettings playerSettings;

  // The player's launches, relayed from its spring handler's callback lists.
  engine::SignalChannel playerLockedOnSpring{"playerLockedOnSpring"};
  engine::SignalChannel playerReleasedSpring{"playerReleasedSpring"};
  engine::SignalChannel playerLanded{"playerLanded"};
  engine::ObjectList endingSprings{"endingSprings"};
  engine::SignalChannel playerEnteredSpring{"playerEnteredSpring"};  // the tutorial spring's
  engine::SharedFloat deltaTransparencyTrajectory{"deltaTransparencyTrajectory", 0.1f};
  engine::SharedFloat maxTransparencyTrajectory{"maxTransparencyTrajectory", 0.3f};
  engine::SharedFloat dotRadiusTrajectory{"dotRadiusTrajectory", 0.15f};

  // The player's switches, kept under these preference keys (1: on).
  static constexpr const char* kSoundKey = "Sound";
  static constexpr const char* kVibrationKey = "Vibration";
  engine::SharedBool soundOn{"soundOn", true};
  engine::SharedBool vibrationOn{"vibrationOn", true};
  // The audio manager object, whose one source the interface's sounds share.
  engine::SharedObject audioManager{"audioManager"};

  // The sound effects, each a few variants where it repeats. Empty until UseSoundFolder.
  Velmora::Managers::SoundSet countdownTick, raceGo, springLock, launch, landing, finishCrossed, winJingle,
      loseSting, buttonClick;
  // Fills the sound sets with the clips in `folder` (assets/sounds). A clip missing there is
  // reported when it is first loaded, and plays nothing.
  void UseSoundFolder(const std::filesystem::path& folder);

  // The level templates the level set refers to.
  std::vector<std::unique_ptr<engine::Template>> levelTemplates;
};

#include "scene/main_scene.h"

#include <string>

#include "camera/camera_auto_fov.h"
#include "camera/camera_follow.h"
#include "camera/camera_manager.h"
#include "kit/shared_object_setter.h"
#include "kit/timer_helper.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation_system.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scene/elements/maze_element.h"
#include "scene/end_panel_summary.h"
#include "scene/layers.h"
#include "scene/level_title.h"
#include "scene/tutorial_panel.h"
#include "services/analytics_init.h"
#include "springs/player_spring_handler.h"
#include "widgets/button_pressed_displacement.h"

using Velmora::AnalyticsAdapter;
using Velmora::LevelLoaderAsync;
using Velmora::LevelManagerDebugger;
using Velmora::LevelSaveManager;
using Velmora::Managers::AudioBehaviour;
using Velmora::Managers::EndPanelBehaviour;
using Velmora::Managers::ManagerInstance;
using Velmora::Managers::SimpleManager;
using Velmora::Managers::VibrationBehaviour;

namespace {

void BuildLevelManager(engine::GameObject& root, GameAssets& a, const MainSceneSettings& settings,
                       MainScene& s) {
  engine::GameObject& levels = root.CreateChild("Level Manager");
  s.levelManager = &levels.AddComponent<LevelManagerDebugger>();
  s.levelManager->levelSet = &a.levelSet;
  s.levelManager->currentLevel = engine::IntRef::Bound(a.currentLevel);
  s.levelManager->requestLevel = &a.requestLevel;
  s.levelManager->unlockedNewLevel = &a.unlockedNewLevel;
  s.levelManager->skippableLevelsIndex = &a.tutorialLevels;
  s.levelManager->forceLevel = settings.forceLevel;
  s.levelManager->forceLevelIndex = settings.forceLevelIndex;

  s.saveManager = &levels.CreateChild("Level Save Manager").AddComponent<LevelSaveManager>();
  s.saveManager->dataLoaded = &a.dataLoaded;
  s.saveManager->currentLevel = &a.currentLevel;
  s.saveManager->levelsPlayed = &a.levelsPlayed;

  s.levelLoader = &levels.CreateChild("Level Loader").AddComponent<LevelLoaderAsync>();
  s.levelLoader->onLevelLoaded = &a.onLevelLoaded;
  s.levelLoader->currentLevelObject = &a.currentLevelObject;
  s.levelLoader->waitSignalBeforeLoad = settings.waitSignalBeforeLoad || settings.fadeBetweenLevels;
}

void BuildRaceDirector(engine::GameObject& root, GameAssets& a, MainScene& s) {
  engine::GameObject& race = root.CreateChild("Race");
  GameManager& gm = race.AddComponent<GameManager>();
  gm.raceSetup = &a.raceSetup;
  gm.raceStart = &a.raceStart;
  gm.raceEnd = &a.raceEnd;
  gm.showTutorial = &a.showTutorial;
  gm.hideTutorial = &a.hideTutorial;
  gm.showCountdownEvent = &a.showCountdown;
  gm.showEndGamePanel = &a.showEndGamePanel;
  gm.winLevel = &a.winLevel;
  gm.failLevel = &a.failLevel;
  gm.onFirstRunnerFinished = &a.onFirstRunnerFinished;
  gm.requestNextLevel = &a.requestNextLevel;
  gm.isGameWin = &a.isGameWin;
  gm.finishedRunnerList = &a.finishedRunners;
  gm.allRunnersList = &a.allRunners;
  s.gameManager = &gm;

  RaceManager& standings = race.AddComponent<RaceManager>();
  standings.runnersList = &a.allRunners;
  standings.finishedRunnersList = &a.finishedRunners;
  standings.currentFrontRunner = &a.currentFrontRunner;
  s.raceManager = &standings;
}

// The rig is the pivot the camera hangs from: its pitch is the viewing angle
// and the camera's local z the zoom. It follows the player's runner, four
// units ahead of it, until it reaches the row of finish slots.
void BuildCameraRig(engine::GameObject& root, GameAssets& a, MainScene& s) {
  engine::GameObject& rig = root.CreateChild("Camera Rig");
  rig.transform().SetPosition({0, 0, 1});
  rig.transform().SetEulerAngles({35, 0, 0});
  engine::GameObject& camera = rig.CreateChild("Main Camera");
  camera.SetTag(engine::Camera::kMainCameraTag);
  camera.transform().SetLocalPosition({0, 0, -12});
  camera.AddComponent<engine::Camera>();
  CameraAutoFOV& fit = camera.AddComponent<CameraAutoFOV>();

  // A portrait screen shows the track far ahead: the camera sits well behind
  // and above the runner, looking down the track; the launch framing backs
  // off to show the arc, the finish looks down on the row of slots.
  CameraManager& modes = rig.AddComponent<CameraManager>();
  modes._mode = CameraMode::Run;
  modes.StartAngle = 30;
  modes.StartZoom = -10;
  modes.RunAngle = 35;
  modes.RunFov = 60;
  modes.RunZoom = -12;
  modes.SpringAngle = 40;
  modes.SpringFov = 60;
  modes.SpringZoom = -14;
  modes.EndingAngle = 60;
  modes.EndingFov = 60;
  modes.EndingZoom = -16;
  // The framings' 60 degrees are the 9:16 screen's; other shapes keep its horizontal view.
  modes.autoFov = &fit;
  s.cameraManager = &modes;

  CameraFollow& follow = rig.AddComponent<CameraFollow>();
  follow.targetObject = engine::ObjectRef::Bound(a.playerRunner);
  follow.zStopTarget = engine::ObjectRef::Bound(a.finishRow);
  s.cameraFollow = &follow;
}

// Interface colours: white type on a dimmed screen, a bright button.
constexpr engine::Color kTextColour{1, 1, 1, 1};
constexpr engine::Color kDimColour{0.05f, 0.07f, 0.12f, 0.55f};
constexpr engine::Color kButtonColour{1.0f, 0.72f, 0.15f, 1};
constexpr engine::Color kButtonTextColour{0.15f, 0.1f, 0.05f, 1};

// A label centred in its own rectangle, which fills its parent's unless sized.
engine::Text& AddText(engine::RectTransform& rect, const std::string& text, int size,
                      engine::Color colour = kTextColour) {
  auto& label = rect.gameObject().AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = size;
  label.color = colour;
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.raycastTarget = false;
  return label;
}

engine::RectTransform& Stretched(engine::GameObject& parent, std::string_view name) {
  engine::RectTransform& rect = engine::CreateUiObject(parent, name);
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  return rect;
}

// A full-screen panel that dims the race, with a message and a next-level
// button near the bottom.
engine::Button& BuildEndPanel(engine::GameObject& canvas, GameAssets& a, const std::string& name,
                              const std::string& message, engine::Handle<engine::GameObject>& panelOut,
                              engine::Text*& titleOut) {
  engine::RectTransform& panel = Stretched(canvas, name);
  panelOut = &panel.gameObject();
  panel.gameObject().AddComponent<engine::Image>().color = kDimColour;
  // Which level this was, number and name, above the verdict.
  engine::RectTransform& title = engine::CreateUiObject(panel.gameObject(), "Title");
  title.SetAnchors({0, 0.9f}, {1, 0.95f});
  title.SetSizeDelta({0, 0});
  titleOut = &AddText(title, "", 56);
  engine::RectTransform& text = engine::CreateUiObject(panel.gameObject(), "Message");
  // Verdict and summary in the top band, the button low: the finish row shows between them.
  text.SetAnchors({0, 0.76f}, {1, 0.9f});
  text.SetSizeDelta({0, 0});
  AddText(text, message, 150);
  // Why: the place and what counted, under the verdict.
  engine::RectTransform& why = engine::CreateUiObject(panel.gameObject(), "Summary");
  why.SetAnchors({0, 0.7f}, {1, 0.76f});
  why.SetSizeDelta({0, 0});
  auto& summary = panel.gameObject().AddComponent<EndPanelSummary>();
  summary.label = &AddText(why, "", 64);
  summary.finishedRunners = &a.finishedRunners;
  summary.allRunners = &a.allRunners;
  summary.playerRunner = &a.playerRunner;

  engine::RectTransform& button = engine::CreateUiObject(panel.gameObject(), "Next Level");
  button.SetAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
  button.SetSizeDelta({600, 200});
  auto& image = button.gameObject().AddComponent<engine::Image>();
  image.sprite = "button";
  image.color = kButtonColour;
  auto& next = button.gameObject().AddComponent<engine::Button>();
  next.targetGraphic = &image;
  engine::RectTransform& caption = Stretched(button.gameObject(), "Label");
  AddText(caption, "Next", 90, kButtonTextColour);
  auto& pressed = button.gameObject().AddComponent<Velmora::ButtonPressedDisplacement>();
  pressed.textRect = &caption;
  next.onPointerDown.Add(&pressed, &Velmora::ButtonPressedDisplacement::Down);
  next.onPointerUp.Add(&pressed, &Velmora::ButtonPressedDisplacement::Up);
  panel.gameObject().SetActive(false);
  return next;
}

void BuildInterface(engine::GameObject& root, GameAssets& a, MainScene& s) {
  engine::GameObject& canvas = root.CreateChild("Canvas");
  canvas.AddComponent<engine::Canvas>();
  s.canvas = &canvas;

  engine::RectTransform& labels = engine::CreateUiObject(canvas, "Placement Labels");
  labels.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  labels.gameObject().AddComponent<SharedObjectSetter>(&a.placementCanvas);

  engine::GameObject& countdown = root.CreateChild("Countdown");
  s.countdown = &countdown.AddComponent<UICountdownManager>();
  s.countdown->onCountownFinish = &a.countdownFinished;
  // The list ends in the go signal: the race starts as it shrinks away.
  for (const char* number : {"3", "2", "1", "GO!"}) {
    engine::RectTransform& rect = engine::CreateUiObject(canvas, std::string("Number ") + number);
    rect.SetSizeDelta({800, 400});
    AddText(rect, number, 320, engine::Color{1, 0.85f, 0.2f, 1});
    rect.transform().SetLocalScale({0, 0, 0});
    rect.gameObject().SetActive(false);
    s.countdown->numberObjects.emplace_back(&rect.gameObject());
  }

  engine::GameObject& endPanel = root.CreateChild("End Panel");
  s.endPanel = &endPanel.AddComponent<EndPanelBehaviour>();
  s.endPanel->gameState = &a.isGameWin;
  engine::Text* winTitle = nullptr;
  engine::Text* loseTitle = nullptr;
  s.winNextButton = &BuildEndPanel(canvas, a, "Win Panel", "You win!", s.endPanel->winPanel, winTitle);
  s.loseNextButton = &BuildEndPanel(canvas, a, "Lose Panel", "You lose", s.endPanel->losePanel, loseTitle);

  // The level being played, at the top of the screen, from set-up to the finish.
  engine::RectTransform& level = engine::CreateUiObject(canvas, "Level Label");
  level.SetAnchors({0.5f, 1}, {0.5f, 1});
  level.SetPivot({0.5f, 1});
  level.SetAnchoredPosition({0, -50});
  level.SetSizeDelta({1000, 130});
  s.levelLabel = &level.gameObject().AddComponent<Velmora::Widgets::UpdateLabelBehaviour>();
  s.levelLabel->prependLabel = "Level ";
  s.levelLabel->playedLevels = &a.levelsPlayed;
  s.levelLabel->label = &AddText(level, "", 60);
  s.levelLabel->HideLabel();
  // The level's name beside its number, on the label and the end panels.
  s.levelTitle = &level.gameObject().AddComponent<LevelTitle>();
  s.levelTitle->currentLevel = &a.currentLevelObject;
  s.levelTitle->levelsPlayed = &a.levelsPlayed;
  s.levelTitle->levelLabel = s.levelLabel;
  s.levelTitle->titles = {winTitle, loseTitle};

  // The prompt panel (the start prompt and the launch tutorial's) draws above the race's interface.
  s.tutorialPanel = &BuildTutorialPanel(canvas);
  s.launchTutorial = &root.CreateChild("Launch Tutorial").AddComponent<LaunchTutorial>();
  s.launchTutorial->currentLevel = &a.currentLevel;
  // Above the prompt panel, whose tap area covers the screen: the menu opens during the prompt.
  s.settings = BuildSettingsMenu(canvas, a);
  // The menu's presses are not the race's: neither the prompt's dismissal nor the tutorial's,
  // nor the player's aim and launch on a spring (its runner's handler, once there is a runner).
  s.settings.gate->held = {s.gameManager, s.launchTutorial};
  a.playerRunner.AddListener([gate = s.settings.gate, race = s.settings.gate->held](engine::Object* o) {
    gate->held = race;
    if (auto* runner = engine::ObjectAs<engine::GameObject>(o))
      gate->held.emplace_back(runner->GetComponent<PlayerSpringHandler>());
  });
}

// The screen fade, above the whole interface. It starts covered, so the first level appears out
// of it like every later one; while covered it takes the presses (no second click on Next).
void BuildScreenFade(engine::GameObject& canvas, GameAssets& a, MainScene& s) {
  engine::RectTransform& fade = Stretched(canvas, "Screen Fade");
  s.fade = &fade.gameObject().AddComponent<Velmora::Managers::FadeManagerBehaviour>();
  s.fade->transition = engine::AnimationCurve::EaseInOut(0, 0, 0.35f, 1);
  s.fade->fadeCompleted = &a.fadeCompleted;
  s.fade->startFaded = true;
  s.fade->SetEnabled(false);
  Stretched(fade.gameObject(), "Cover").gameObject().AddComponent<engine::Image>().color = {0.02f, 0.03f,
                                                                                            0.06f, 1};
}

void SetShown(engine::Handle<engine::GameObject> object, bool shown) {
  if (object) object->SetActive(shown);
}

// A landing brings the run framing back, except the one after the ending
// throw, which comes when the player has finished and the finish is framed.
void RunUnlessFinished(GameAssets& a, CameraManager& modes) {
  if (!a.finishedRunners.Contains(a.playerRunner.Value())) modes.SetRunMode();
}

// The road of one level, one binding per line.
void BindRoad(GameAssets& a, MainScene& s) {
  // 1. Start-up: the level manager's first request reaches the progress store.
  a.requestLevel.AddListener(s.saveManager, &LevelSaveManager::UpdatePlayerPref);
  // 2. The store announces the index to play; the loader loads it.
  a.dataLoaded.AddListener(s.levelLoader, &LevelLoaderAsync::StartLoadingLevel);
  // 3. The loaded level starts the race director's set-up.
  a.onLevelLoaded.AddListener(s.gameManager, &GameManager::OnLevelLoaded);
  // 4. Set-up clears the standings (each level template binds its own RoundSetup).
  a.raceSetup.AddListener(s.raceManager, &RaceManager::Reset);
  // 4. Set-up readies the launch tutorial, which removes itself above the first level.
  a.raceSetup.AddListener(s.launchTutorial, &LaunchTutorial::Init);
  // 5. The prompt panel shows until the first touch, which asks for the
  // countdown, which starts the race; the launch tutorial points at its spring.
  a.showTutorial.AddListener(s.tutorialPanel, &Velmora::Widgets::TutorialManager::Show);
  a.showTutorial.AddListener(s.launchTutorial, &LaunchTutorial::ShowTutorial);
  a.hideTutorial.AddListener(s.tutorialPanel, &Velmora::Widgets::TutorialManager::Hide);
  a.hideTutorial.AddListener(s.gameManager, &GameManager::ShowCountdown);
  a.showCountdown.AddListener(s.countdown, &UICountdownManager::TriggerCountdown);
  a.countdownFinished.AddListener(s.gameManager, &GameManager::StartRace);
  a.raceStart.AddListener(s.raceManager, &RaceManager::OnRaceStart);
  // 6. The player on the tutorial's spring is taught the slide and the release.
  a.playerEnteredSpring.AddListener(s.launchTutorial, &LaunchTutorial::PlayerSteppedOnString);
  // 7. Each arrival reaches the race director; the player's decides the race.
  a.runnerFinished.AddListener(s.gameManager, &GameManager::OnRunnerFinished);
  a.raceEnd.AddListener(s.saveManager, &LevelSaveManager::UpdatePlayerTotalLevel);
  a.showEndGamePanel.AddListener(s.endPanel, &EndPanelBehaviour::ShowPanel);
  // 8. The end panel's button asks for the next level; the level manager advances.
  s.winNextButton->onClick.Add(s.gameManager, &GameManager::LoadNextLevel);
  s.loseNextButton->onClick.Add(s.gameManager, &GameManager::LoadNextLevel);
  a.requestNextLevel.AddListener([w = s.endPanel->winPanel] { SetShown(w, false); });
  a.requestNextLevel.AddListener([l = s.endPanel->losePanel] { SetShown(l, false); });
  a.requestNextLevel.AddListener(s.levelManager, &LevelManagerDebugger::NextLevelRaise);
  // The camera frames each phase: the start row, the run, the player's
  // launches, the finish.
  a.raceSetup.AddListener(s.cameraFollow, &CameraFollow::ResetToStartingPosition);
  a.raceSetup.AddListener(s.cameraManager, &CameraManager::SetStartMode);
  a.raceStart.AddListener(s.cameraManager, &CameraManager::SetRunMode);
  a.playerLockedOnSpring.AddListener(s.cameraManager, &CameraManager::SetSpringMode);
  a.playerLanded.AddListener([&a, m = s.cameraManager] { RunUnlessFinished(a, *m); });
  a.raceEnd.AddListener(s.cameraManager, &CameraManager::SetEndingMode);
  // The level's number shows from its set-up to its finish.
  a.onLevelLoaded.AddListener(s.levelTitle, &LevelTitle::OnLevelLoaded);
  a.raceSetup.AddListener(s.levelLabel, &Velmora::Widgets::UpdateLabelBehaviour::ShowLabel);
  a.raceEnd.AddListener(s.levelLabel, &Velmora::Widgets::UpdateLabelBehaviour::HideLabel);
  // The cog opens and closes the menu; each switch flips its value, and its picture follows the value.
  using Velmora::Widgets::ToggleButtonBehaviour;
  s.settings.settingsButton->onClick.Add(s.settings.menu,
                                         &Velmora::Widgets::CollapsableMenuBehaviour::ToggleMenu);
  s.settings.soundButton->onClick.Add(s.settings.sound, &ToggleButtonBehaviour::Toggle);
  s.settings.vibrationButton->onClick.Add(s.settings.vibration, &ToggleButtonBehaviour::Toggle);
  a.soundOn.AddListener([t = s.settings.sound](bool) { t->UpdateSprite(); });
  a.vibrationOn.AddListener([t = s.settings.vibration](bool) { t->UpdateSprite(); });
}

// Between levels: the request covers the screen, the load waits for it, the loaded level clears it.
void BindScreenFade(GameAssets& a, MainScene& s) {
  a.dataLoaded.AddListener([f = s.fade](int) { f->StartFade(true); });
  a.fadeCompleted.AddListener(s.levelLoader, &LevelLoaderAsync::LoadAfterSignal);
  a.onLevelLoaded.AddListener([f = s.fade] { f->StartFade(false); });
}

// A sound of the interface or the race, played through the audio manager's one source.
AudioBehaviour& SharedSound(engine::GameObject& parent, std::string_view name,
                            const Velmora::Managers::SoundSet& set, GameAssets& a) {
  auto& sound = parent.CreateChild(name).AddComponent<AudioBehaviour>();
  sound.audioManager = &a.audioManager;
  sound.sound = &set;
  sound.audioStatus = &a.soundOn;
  return sound;
}

// The services live for the whole run. The switches load from the preference store the frame
// after start; the audio manager publishes itself for the sounds that share its source.
void BuildServices(engine::GameObject& root, GameAssets& a, MainScene& s) {
  engine::GameObject& services = root.CreateChild("Services");
  engine::GameObject& audio = services.CreateChild("Audio Manager");
  audio.AddComponent<engine::AudioSource>();
  s.soundManager = &audio.AddComponent<ManagerInstance>();
  s.soundManager->settingsLabel = GameAssets::kSoundKey;
  s.soundManager->managerStatus = &a.soundOn;
  s.soundManager->instance = &a.audioManager;

  s.vibrationManager = &services.CreateChild("Vibration Manager").AddComponent<SimpleManager>();
  s.vibrationManager->settingsLabel = GameAssets::kVibrationKey;
  s.vibrationManager->managerStatus = &a.vibrationOn;

  s.sounds.tick = &SharedSound(audio, "Countdown Tick", a.countdownTick, a);
  s.sounds.go = &SharedSound(audio, "Race Go", a.raceGo, a);
  s.sounds.win = &SharedSound(audio, "Win Jingle", a.winJingle, a);
  s.sounds.lose = &SharedSound(audio, "Lose Sting", a.loseSting, a);
  s.sounds.click = &SharedSound(audio, "Button Click", a.buttonClick, a);
  // Each number grows in when the one before it has shrunk away.
  const float perNumber = s.countdown->scaleInTime + s.countdown->numberHideDelay + s.countdown->scaleOutTime;
  for (size_t i = 0; i < s.countdown->numberObjects.size(); ++i) {
    auto& timer = audio.CreateChild("Countdown Tick " + std::to_string(i + 1)).AddComponent<TimerHelper>();
    timer.duration = static_cast<float>(i) * perNumber;
    s.sounds.countdownTicks.push_back(&timer);
  }

  s.vibration = &services.CreateChild("Vibration").AddComponent<VibrationBehaviour>();
  s.vibration->vibrationStatus = &a.vibrationOn;

  // Progression 1 is the level, numbered from 1 ("level_001"); the other two are left out.
  engine::GameObject& analytics = services.CreateChild("Analytics");
  analytics.AddComponent<AnalyticsInit>();
  s.analytics = &analytics.AddComponent<AnalyticsAdapter>();
  s.analytics->progression1_Type = AnalyticsAdapter::ProgressionVarType::Int;
  s.analytics->progression1Int = engine::IntRef::Bound(a.currentLevel);
  s.analytics->progression1Alias = "level";
  s.analytics->progression2_Type = AnalyticsAdapter::ProgressionVarType::String;
  s.analytics->progression2String = engine::StringRef();
  s.analytics->progression3_Type = AnalyticsAdapter::ProgressionVarType::String;
  s.analytics->progression3String = engine::StringRef();

  s.socialSdk = &services.CreateChild("Social SDK").AddComponent<SocialSdkInit>();
}

// What the player hears and feels around the race, and what the analytics hear of it, one
// binding per line. The runners' own sounds and impacts are their templates'.
void BindServices(GameAssets& a, MainScene& s) {
  // A switch that changes is kept.
  a.soundOn.AddListener(static_cast<SimpleManager*>(s.soundManager), &SimpleManager::SaveStatus);
  a.vibrationOn.AddListener(s.vibrationManager, &SimpleManager::SaveStatus);
  // The countdown ticks with each number and sounds the go with its go signal, the last entry.
  for (TimerHelper* tick : s.sounds.countdownTicks)
    a.showCountdown.AddListener(tick, &TimerHelper::StartTimer);
  for (size_t i = 0; i + 1 < s.sounds.countdownTicks.size(); ++i)
    s.sounds.countdownTicks[i]->callback.Add(s.sounds.tick, &AudioBehaviour::PlaySound);
  s.sounds.countdownTicks.back()->callback.Add(s.sounds.go, &AudioBehaviour::PlaySound);
  // The race's outcome: a jingle or a sting, a success or a failure.
  a.winLevel.AddListener(s.sounds.win, &AudioBehaviour::PlaySound);
  a.failLevel.AddListener(s.sounds.lose, &AudioBehaviour::PlaySound);
  a.winLevel.AddListener([v = s.vibration] { v->Custom(engine::HapticPreset::Success); });
  a.failLevel.AddListener([v = s.vibration] { v->Custom(engine::HapticPreset::Failure); });
  // Every button press clicks.
  s.winNextButton->onClick.Add(s.sounds.click, &AudioBehaviour::PlaySound);
  s.loseNextButton->onClick.Add(s.sounds.click, &AudioBehaviour::PlaySound);
  s.settings.settingsButton->onClick.Add(s.sounds.click, &AudioBehaviour::PlaySound);
  s.settings.soundButton->onClick.Add(s.sounds.click, &AudioBehaviour::PlaySound);
  s.settings.vibrationButton->onClick.Add(s.sounds.click, &AudioBehaviour::PlaySound);
  // Level start, completion and failure reach the analytics.
  a.raceStart.AddListener(s.analytics, &AnalyticsAdapter::ReportLevelStart);
  a.winLevel.AddListener(s.analytics, &AnalyticsAdapter::ReportLevelComplete);
  a.failLevel.AddListener(s.analytics, &AnalyticsAdapter::ReportLevelFail);
}

}  // namespace

MainScene BuildMainScene(engine::Engine& engine, GameAssets& assets, const MainSceneSettings& settings) {
  MainScene s;
  // Rivals walk the floors only; walls, pads and the finish line are obstacles.
  engine::NavigationSystem& nav = engine::NavigationSystem::Active(engine);
  nav.walkableLayers = engine::LayerMask::Of({layers::kGround, layers::kMazeWall});
  nav.wallLayers = engine::LayerMask::Of({layers::kMazeWall});
  nav.wallMargin = kMazeWallMargin;
  engine::Template main("Main", [&](engine::GameObject& root) {
    BuildLevelManager(root, assets, settings, s);
    BuildRaceDirector(root, assets, s);
    BuildCameraRig(root, assets, s);
    BuildInterface(root, assets, s);
    BuildServices(root, assets, s);
    if (settings.fadeBetweenLevels) BuildScreenFade(*s.canvas, assets, s);
    BindRoad(assets, s);
    BindServices(assets, s);
    if (settings.fadeBetweenLevels) BindScreenFade(assets, s);
  });
  engine.GetScene().Instantiate(main);
  return s;
}

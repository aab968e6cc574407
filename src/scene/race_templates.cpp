#include "scene/race_templates.h"

#include <array>

#include "camera/ui_screen_from_world_target.h"
#include "kit/lifecycle_callbacks.h"
#include "kit/object_list_adapter.h"
#include "kit/shared_object_setter.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/nav/ai_destination_setter.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "race/finish_line.h"
#include "race/placement_icon_behaviour.h"
#include "race/runner_crown_behaviour.h"
#include "race/ui_world_runner_placement.h"
#include "runners/base_character_controller.h"
#include "runners/enemy_runner_controller.h"
#include "runners/nav_rival_adapters.h"
#include "runners/player_controller.h"
#include "runners/runner_animation_controller.h"
#include "runners/runner_behaviour.h"
#include "scene/feedback_effects.h"
#include "scene/landing_marker.h"
#include "scene/layers.h"
#include "scene/placement_label_stagger.h"
#include "scene/player_start_marker.h"
#include "scene/runner_body.h"
#include "scene/trajectory_dot_sprite.h"
#include "services/audio_behaviour.h"
#include "services/sound_near_camera.h"
#include "services/vibration_behaviour.h"
#include "springs/enemy_runner_set_destination.h"
#include "springs/enemy_spring_handler.h"
#include "springs/player_spring_handler.h"
#include "springs/trajectory.h"

namespace {

// Joins `list` while the object lives: added when created, removed when destroyed.
void JoinWhileAlive(engine::GameObject& root, engine::ObjectList& list) {
  auto& adapter = root.AddComponent<ObjectListAdapter>(&list);
  auto& lifecycle = root.AddComponent<LifecycleCallbacks>();
  lifecycle.CreatedCallback.Add([&adapter, &root] { adapter.Add(&root); });
  lifecycle.DestroyedCallback.Add([&adapter, &root] { adapter.Remove(&root); });
}

// The player's runner stands out in orange; rivals wear the palette in turn. Nine rival colours,
// none near the player's: a race has at most nine rivals, made one after another, and any nine
// turns of the palette in a row are all different, so no two runners of a race share a colour.
constexpr engine::Color kPlayerColour{1.0f, 0.55f, 0.1f, 1};
engine::Color RivalColour(int index) {
  static constexpr std::array<engine::Color, 9> kPalette{{{0.2f, 0.45f, 0.95f, 1},
                                                          {0.3f, 0.8f, 0.35f, 1},
                                                          {0.85f, 0.25f, 0.6f, 1},
                                                          {0.6f, 0.35f, 0.9f, 1},
                                                          {0.15f, 0.75f, 0.8f, 1},
                                                          {0.9f, 0.85f, 0.25f, 1},
                                                          {0.8f, 0.12f, 0.15f, 1},
                                                          {0.93f, 0.93f, 0.93f, 1},
                                                          {0.22f, 0.24f, 0.3f, 1}}};
  return kPalette[static_cast<size_t>(index) % kPalette.size()];
}

// The arc's dots, world units across before the arc's dot scale (0.15): big enough to read as a
// dotted path from behind the runner.
constexpr float kDotSpriteSize = 1.8f;
// Seeds of the effects' own random sources; any will do, they only keep the effects off the
// game's sequence.
constexpr uint32_t kDustSeed = 0xd057;
constexpr uint32_t kConfettiSeed = 0xc0f3;
// Unlike anything on the track, so the landing point stands out on any floor.
constexpr engine::Color kLandingRingColour{0.1f, 0.95f, 0.8f, 1};

// A flat ring of short bars lying on the ground, open in the middle so the ground it marks shows.
engine::GameObject& BuildLandingRing(engine::GameObject& runner) {
  constexpr int kBars = 16;
  constexpr float kRadius = 0.7f;
  engine::GameObject& ring = runner.CreateChild("Landing Marker");
  for (int i = 0; i < kBars; ++i) {
    const float angle = 360.0f * static_cast<float>(i) / kBars;
    engine::GameObject& bar = ring.CreateChild("Bar");
    const engine::Quaternion turn = engine::EulerToQuaternion({0, angle, 0});
    bar.transform().SetLocalRotation(turn);
    bar.transform().SetLocalPosition(engine::Rotate(turn, engine::Vector3(0, 0, kRadius)));
    bar.transform().SetLocalScale({0.22f, 0.04f, 0.14f});
    bar.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, kLandingRingColour);
  }
  ring.SetActive(false);
  return ring;
}

template <class Behaviour>
Behaviour& BuildRunner(engine::GameObject& root, GameAssets& a, Velmora::CharacterSettings& settings,
                       const engine::Template& label, engine::Color colour) {
  root.SetLayer(layers::kRunner);
  auto& body = root.AddComponent<engine::Rigidbody>();
  body.mass = 1;
  body.constraints = engine::RigidbodyConstraints::FreezeRotation;
  auto& capsule = root.AddComponent<engine::CapsuleCollider>();
  capsule.radius = 0.35f;
  capsule.height = 2;

  auto& controller = root.AddComponent<Velmora::BaseCharacterController>();
  controller.settings = &settings;
  controller.groundCheckDistance = 1.1f;  // from the centre to just below the feet
  auto& runner = root.AddComponent<Behaviour>();
  runner.baseCharacterController = &controller;

  BuildRunnerBody(root, colour);

  auto& ending = root.AddComponent<RunnerEndingBehaviour>();
  ending.finishLineSlotsList = &a.finishSlots;
  ending.finishedRunnersList = &a.finishedRunners;
  ending.allRunnersList = &a.allRunners;
  // The glide moves the runner by its transform: physics lets go of it first.
  ending.onReachedEnding.Add([&body] { body.SetKinematic(true); });

  engine::GameObject& crown = root.CreateChild("Crown");
  crown.transform().SetLocalPosition({0, 1.3f, 0});
  crown.transform().SetLocalScale({0.45f, 0.2f, 0.45f});
  crown.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Cylinder, engine::Color{1, 0.82f, 0.1f, 1});
  crown.SetActive(false);
  auto& crownBehaviour = root.AddComponent<RunnerCrownBehaviour>();
  crownBehaviour.crown = &crown;
  a.currentFrontRunner.AddListener(&crownBehaviour, &RunnerCrownBehaviour::SetCrownState);

  auto& placement = root.AddComponent<PlacementIconBehaviour>();
  placement.uiNumberTemplate = &label;
  placement.placementCanvasObject = &a.placementCanvas;
  placement.finishRunnerList = &a.finishedRunners;
  ending.onFinishedMove.Add(
      &placement, static_cast<void (PlacementIconBehaviour::*)(int)>(&PlacementIconBehaviour::Show));

  // The arc lies in the runner's own frame, so it turns as the runner is aimed.
  engine::GameObject& arc = root.CreateChild("Trajectory");
  auto& line = arc.AddComponent<engine::LineRenderer>();
  line.SetEnabled(false);
  // The dots draw the arc: a line seen from behind the runner is a thin stroke end-on. It keeps
  // the arc's points and whether the arc shows.
  line.width = 0;
  auto& trajectory = arc.AddComponent<Trajectory>();
  trajectory.deltaTransparencyTrajectory = &a.deltaTransparencyTrajectory;
  trajectory.maxTransparencyTrajectory = &a.maxTransparencyTrajectory;
  trajectory.dotRadiusTrajectory = &a.dotRadiusTrajectory;

  JoinWhileAlive(root, a.allRunners);
  return runner;
}

using Velmora::Managers::AudioBehaviour;
using Velmora::Managers::SoundNearCamera;
using Velmora::Managers::SoundSet;

// A runner's sounds play on a source of its own, so one runner's landing does not cut off
// another's launch, nor the interface's sounds.
AudioBehaviour& RunnerSound(engine::GameObject& root, const SoundSet& set, GameAssets& a) {
  auto& sound = root.AddComponent<AudioBehaviour>();
  sound.sound = &set;
  sound.audioStatus = &a.soundOn;
  return sound;
}

// A rival is heard only near the camera.
SoundNearCamera& RivalSound(engine::GameObject& root, const SoundSet& set, GameAssets& a) {
  auto& gate = root.AddComponent<SoundNearCamera>();
  gate.sound = &RunnerSound(root, set, a);
  return gate;
}

// A rival's own movement settings: its pacing writes the speed, which must not
// reach the player or the other rivals.
class RivalSettings : public engine::Component {
 public:
  Velmora::CharacterSettings settings;
};

}  // namespace

std::shared_ptr<engine::Template> RaceTemplates::MakeRival(const LevelRivals& r) const {
  // Rivals take the palette's colours in turn, whichever level makes them.
  return std::make_shared<engine::Template>(
      "Rival", [this, r, rivalsMade = rivalsMade_](engine::GameObject& root) {
        GameAssets& a = assets;
        auto& own = root.AddComponent<RivalSettings>();
        own.settings = a.playerSettings;
        EnemyRunnerBehaviour& runner = BuildRunner<EnemyRunnerBehaviour>(
            root, a, own.settings, *placementLabel, RivalColour((*rivalsMade)++));

        // A rival waiting at a held spring stops short of the pad's centre, where
        // the runner the pad holds sits kinematic: parked on that point, the two
        // bodies would overlap and the solver would fling the waiting one off
        // the track. 0.8 short is still inside the pad's volume, so it is locked
        // as soon as the pad is free.
        auto& navAgent = root.AddComponent<engine::NavMeshAgent>();
        navAgent.stoppingDistance = 0.8f;
        navAgent.groundLayers = own.settings.groundCheckLayer;  // the floor its runner's own rays look for
        root.AddComponent<engine::AIDestinationSetter>();
        auto& agent = root.AddComponent<NavMeshRivalAgent>();
        auto& destination = root.AddComponent<NavRivalDestinationSetter>();

        auto& animation = root.AddComponent<EnemyRunnerAnimationController>();
        animation.characterSettings = &own.settings;
        animation.ai = &agent;

        auto& pacing = root.AddComponent<EnemyRunnerController>();
        pacing.pathfindingAI = &agent;
        pacing.settings = &own.settings;
        pacing.player = &a.playerRunner;
        pacing.playerRange = engine::FloatRef::Constant(r.playerRange);
        pacing.speedSlowMultiplier = engine::FloatRef::Constant(r.speedSlowMultiplier);
        pacing.speedFastMultiplier = engine::FloatRef::Constant(r.speedFastMultiplier);
        pacing.randomSpeedRange = r.randomSpeedRange;

        auto& targeting = root.AddComponent<EnemyRunnerSetDestination>();
        targeting.endingSpringList = &a.endingSprings;
        targeting.destinationSetter = &destination;
        targeting.springMask = engine::LayerMask::Of({layers::kSpring});
        targeting.useNearbySpringProc = r.useNearbySpringProc;
        targeting.waitForSpringIfOccupiedProc = r.waitForSpringIfOccupiedProc;

        auto& springs = root.AddComponent<EnemySpringHandler>();
        springs.SetReferences(&runner, &animation, root.GetComponentInChildren<Trajectory>(true),
                              root.GetComponent<engine::Rigidbody>());
        springs.ai = &agent;

        // Its spring lock, launch and landing, heard near the camera.
        root.AddComponent<engine::AudioSource>();
        springs.onSpringJumpStart.Add(&RivalSound(root, a.springLock, a), &SoundNearCamera::PlaySound);
        springs.onSpringReleased.Add(&RivalSound(root, a.launch, a), &SoundNearCamera::PlaySound);
        springs.onLandedAfterJump.Add(&RivalSound(root, a.landing, a), &SoundNearCamera::PlaySound);
        springs.onLandedAfterJump.Add(
            &AddLandingDust(root, kRunnerHalfHeight, kDustSeed + static_cast<uint32_t>(*rivalsMade)),
            &Velmora::Effects::ParticlesController::Play);

        // 5. The race start lets the rival run, in its run cycle.
        a.raceStart.AddListener(&pacing, &EnemyRunnerController::AllowMove);
        a.raceStart.AddListener(static_cast<RunnerAnimationController*>(&animation),
                                &RunnerAnimationController::SetInRunCycle);
      });
}

RaceTemplates::RaceTemplates(GameAssets& a) : assets(a) {
  placementLabel = std::make_unique<engine::Template>("Placement Label", [&a](engine::GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({160, 80});
    auto& text = root.AddComponent<engine::Text>();
    // Sized for ten labels over the finish row, which takes two interleaved rows of them.
    text.fontSize = 56;
    text.color = {1, 1, 1, 1};
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    auto& labels = root.AddComponent<UIWorldRunnerPlacement>();
    labels.placementText = &text;
    labels.placementLabels = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};
    root.AddComponent<UIScreenFromWorldTarget>().worldOffset = {0, 1.6f, 0};
    root.AddComponent<PlacementLabelStagger>().finishSlots = &a.finishSlots;
  });

  trajectoryDot = std::make_unique<engine::Template>("Trajectory Dot", [](engine::GameObject& root) {
    // The arc tints the mesh; the player sees the sprite, a round dot from any side.
    auto& tint =
        root.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Sphere, engine::Color{1, 1, 1, 1});
    tint.SetEnabled(false);
    // Clear until its first tint: a new dot starts a frame after the arc places it.
    auto& sprite = root.AddComponent<engine::SpriteRenderer>(
        "circle", engine::Vector2(kDotSpriteSize, kDotSpriteSize), engine::Color{1, 1, 1, 0});
    auto& dot = root.AddComponent<TrajectoryDotSprite>();
    dot.tintSource = &tint;
    dot.sprite = &sprite;
  });

  playerRunner = std::make_unique<engine::Template>("Player", [this, &a](engine::GameObject& root) {
    RunnerBehaviour& runner =
        BuildRunner<RunnerBehaviour>(root, a, a.playerSettings, *placementLabel, kPlayerColour);
    auto& player = root.AddComponent<PlayerController>();
    player.runner = &runner;
    auto& animation = root.AddComponent<RunnerAnimationController>();
    animation.characterSettings = &a.playerSettings;
    auto& trajectory = *root.GetComponentInChildren<Trajectory>(true);
    trajectory.isTrajectoryVisible = true;
    trajectory.dotTemplate = trajectoryDot.get();
    auto& springs = root.AddComponent<PlayerSpringHandler>();
    springs.SetReferences(&runner, &animation, &trajectory, root.GetComponent<engine::Rigidbody>());
    // The player's launches, for whoever plays and reports them.
    springs.onSpringJumpStart.Add([&a] { a.playerLockedOnSpring.Raise(); });
    springs.onSpringReleased.Add([&a] { a.playerReleasedSpring.Raise(); });
    springs.onLandedAfterJump.Add([&a] { a.playerLanded.Raise(); });
    springs.onLandedAfterJump.Add(&AddLandingDust(root, kRunnerHalfHeight, kDustSeed),
                                  &Velmora::Effects::ParticlesController::Play);
    for (Velmora::Effects::ParticlesController* confetti : AddWinConfetti(root, kConfettiSeed))
      a.winLevel.AddListener(confetti, &Velmora::Effects::ParticlesController::Play);
    // Where the aimed throw comes down, shown with the arc.
    auto& landing = root.AddComponent<LandingMarker>();
    landing.trajectory = &trajectory;
    landing.marker = &BuildLandingRing(root);
    landing.groundLayers = a.playerSettings.groundCheckLayer;
    landing.feetBelowOrigin = kRunnerHalfHeight;
    root.AddComponent<SharedObjectSetter>(&a.playerRunner);
    // Which runner is theirs, until the start.
    engine::GameObject& ring = root.CreateChild("Start Ring");
    ring.transform().SetLocalPosition({0, -kRunnerHalfHeight + 0.03f, 0});
    ring.transform().SetLocalScale({1.3f, 0.03f, 1.3f});
    ring.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Cylinder,
                                            engine::Color{1, 0.8f, 0.2f, 0.9f});
    auto& marker = root.AddComponent<PlayerStartMarker>();
    marker.ring = &ring;
    marker.placementCanvas = &a.placementCanvas;
    a.raceSetup.AddListener(&marker, &PlayerStartMarker::Show);
    a.raceStart.AddListener(&marker, &PlayerStartMarker::Hide);
    // The player hears and feels each launch, and the finish.
    root.AddComponent<engine::AudioSource>();
    springs.onSpringJumpStart.Add(&RunnerSound(root, a.springLock, a), &AudioBehaviour::PlaySound);
    springs.onSpringReleased.Add(&RunnerSound(root, a.launch, a), &AudioBehaviour::PlaySound);
    springs.onLandedAfterJump.Add(&RunnerSound(root, a.landing, a), &AudioBehaviour::PlaySound);
    root.GetComponent<RunnerEndingBehaviour>()->onReachedEnding.Add(&RunnerSound(root, a.finishCrossed, a),
                                                                    &AudioBehaviour::PlaySound);
    auto& vibration = root.AddComponent<Velmora::Managers::VibrationBehaviour>();
    vibration.vibrationStatus = &a.vibrationOn;
    springs.onSpringJumpStart.Add(&vibration, &Velmora::Managers::VibrationBehaviour::Light);
    springs.onSpringReleased.Add(&vibration, &Velmora::Managers::VibrationBehaviour::Medium);
    springs.onLandedAfterJump.Add(&vibration, &Velmora::Managers::VibrationBehaviour::Heavy);
    // 5. The race start lets the player run, in its run cycle.
    a.raceStart.AddListener(&player, &PlayerController::AllowMove);
    a.raceStart.AddListener(&animation, &RunnerAnimationController::SetInRunCycle);
  });

  finishSlot = std::make_unique<engine::Template>("Finish Slot", [&a](engine::GameObject& root) {
    root.AddComponent<FinishLineSlot>();
    // A disc on the ground under where the runner will stand.
    engine::GameObject& disc = root.CreateChild("Disc");
    disc.transform().SetLocalPosition({0, -kRunnerHalfHeight + 0.02f, 0});
    disc.transform().SetLocalScale({1.2f, 0.04f, 1.2f});
    disc.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Cylinder, engine::Color{1, 1, 1, 0.8f});
    JoinWhileAlive(root, a.finishSlots);
  });
}

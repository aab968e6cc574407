#include "scene/runner_body.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/motion.h"
#include "platform/anim/state_machine_behaviour.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "runners/state_machine_randomize_state_bhv.h"

namespace {

using engine::AnimationClip;
using engine::BlendTree1D;
using engine::PoseWriter;
using engine::Vector3;

// The parts, in the order the procedural motions declare them (their PoseWriter indices).
enum Part : int { kBody, kHead, kArmL, kArmR, kLegL, kLegR, kPartCount };

struct PartLayout {
  std::string_view name;
  std::string_view path;
  Part parent;  // kPartCount: the runner's root
  Vector3 position;
  Vector3 scale;
};

// Feet at y = -1: hip 0.1 - 0.4 = -0.3 above the origin, legs 0.7 long. Head top at
// 0.1 + 0.65 + 0.225 = 0.975. Shoulders at the torso's sides (half width 0.35, arm 0.18 wide).
constexpr std::array<PartLayout, kPartCount> kLayout{{
    {"Body", "Body", kPartCount, {0, 0.1f, 0}, {1, 1, 1}},
    {"Head", "Body/Head", kBody, {0, 0.65f, 0}, {0.45f, 0.45f, 0.45f}},
    {"ArmL", "Body/ArmL", kBody, {-0.44f, 0.35f, 0}, {0.18f, 0.75f, 0.18f}},
    {"ArmR", "Body/ArmR", kBody, {0.44f, 0.35f, 0}, {0.18f, 0.75f, 0.18f}},
    {"LegL", "Body/LegL", kBody, {-0.18f, -0.4f, 0}, {0.24f, 0.7f, 0.24f}},
    {"LegR", "Body/LegR", kBody, {0.18f, -0.4f, 0}, {0.24f, 0.7f, 0.24f}},
}};

constexpr Vector3 kBodyRest = kLayout[kBody].position;
constexpr Vector3 kLegScale = kLayout[kLegL].scale;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

std::vector<std::string> PartPaths() {
  std::vector<std::string> paths;
  for (const PartLayout& part : kLayout)
    paths.emplace_back(part.path);
  return paths;
}

std::string Path(Part part) {
  return std::string(kLayout[part].path);
}

// Euler angles in degrees: x pitches (a positive pitch swings a hanging limb backwards and tilts
// the torso forwards), z rolls (a negative roll lifts the left arm out to its side, a positive one
// the right arm).
Vector3 Pitch(float degrees) {
  return {degrees, 0, 0};
}
Vector3 Roll(float degrees) {
  return {0, 0, degrees};
}

// A looping procedural motion over the six parts; `fn` gets the cycle's phase in radians.
template <class Fn>
std::shared_ptr<AnimationClip> Cycle(float seconds, std::string name, Fn fn) {
  auto clip = std::make_shared<AnimationClip>(seconds, std::move(name));
  clip->Procedural(PartPaths(), [fn](PoseWriter& pose, float t) { fn(pose, kTwoPi * t); });
  return clip;
}

// Standing, breathing: the idle state and the slow end of the run blend.
std::shared_ptr<AnimationClip> IdleStance() {
  return Cycle(2.0f, "IdleStance", [](PoseWriter& pose, float phase) {
    const float breath = std::sin(phase);
    pose.SetLocalPosition(kBody, kBodyRest + Vector3(0, 0.01f * breath, 0));
    pose.SetLocalEulerAngles(kBody, Pitch(0));
    pose.SetLocalEulerAngles(kHead, Pitch(2 * breath));
    pose.SetLocalEulerAngles(kArmL, Roll(-4 - 1.5f * breath));
    pose.SetLocalEulerAngles(kArmR, Roll(4 + 1.5f * breath));
    pose.SetLocalEulerAngles(kLegL, Pitch(0));
    pose.SetLocalEulerAngles(kLegR, Pitch(0));
  });
}

// Legs swing opposite each other and each arm opposite its leg; the torso leans into the run and
// bobs twice per stride.
std::shared_ptr<AnimationClip> RunCycle() {
  return Cycle(0.6f, "RunCycle", [](PoseWriter& pose, float phase) {
    const float stride = std::sin(phase);
    const float bob = stride * stride;
    pose.SetLocalPosition(kBody, kBodyRest + Vector3(0, 0.05f * bob, 0));
    pose.SetLocalEulerAngles(kBody, Pitch(8));
    pose.SetLocalEulerAngles(kHead, Pitch(-5));
    pose.SetLocalEulerAngles(kArmL, Vector3(-40 * stride, 0, -5));
    pose.SetLocalEulerAngles(kArmR, Vector3(40 * stride, 0, 5));
    pose.SetLocalEulerAngles(kLegL, Pitch(35 * stride));
    pose.SetLocalEulerAngles(kLegR, Pitch(-35 * stride));
  });
}

// Crouch before the throw: torso down and forward, legs squashed so the feet stay on the pad,
// arms wound back. Holds its last pose.
std::shared_ptr<AnimationClip> Charge() {
  auto clip = std::make_shared<AnimationClip>(0.25f, "Charge");
  constexpr float kEnd = 0.25f;
  clip->PositionKey(Path(kBody), 0, kBodyRest)
      .PositionKey(Path(kBody), kEnd, kBodyRest + Vector3(0, -0.25f, 0));
  clip->EulerKey(Path(kBody), 0, Pitch(0)).EulerKey(Path(kBody), kEnd, Pitch(20));
  clip->EulerKey(Path(kHead), 0, Pitch(0)).EulerKey(Path(kHead), kEnd, Pitch(-15));
  for (Part arm : {kArmL, kArmR})
    clip->EulerKey(Path(arm), 0, Pitch(0)).EulerKey(Path(arm), kEnd, Pitch(50));
  for (Part leg : {kLegL, kLegR}) {
    // The legs turn back against the torso's lean so they stay upright.
    clip->EulerKey(Path(leg), 0, Pitch(0)).EulerKey(Path(leg), kEnd, Pitch(-20));
    clip->ScaleKey(Path(leg), 0, kLegScale)
        .ScaleKey(Path(leg), kEnd, Vector3(kLegScale.x, 0.47f, kLegScale.z));
  }
  return clip;
}

// In flight: arms thrown up, one knee forward. Holds its last pose.
std::shared_ptr<AnimationClip> Jump() {
  auto clip = std::make_shared<AnimationClip>(0.3f, "Jump");
  clip->PositionKey(Path(kBody), 0, kBodyRest);
  clip->EulerKey(Path(kBody), 0, Pitch(0)).EulerKey(Path(kBody), 0.2f, Pitch(-5));
  clip->EulerKey(Path(kHead), 0, Pitch(0)).EulerKey(Path(kHead), 0.2f, Pitch(-10));
  for (Part arm : {kArmL, kArmR})
    clip->EulerKey(Path(arm), 0, Pitch(0)).EulerKey(Path(arm), 0.2f, Pitch(-170));
  clip->EulerKey(Path(kLegL), 0, Pitch(0)).EulerKey(Path(kLegL), 0.2f, Pitch(-25));
  clip->EulerKey(Path(kLegR), 0, Pitch(0)).EulerKey(Path(kLegR), 0.2f, Pitch(15));
  return clip;
}

// Touch-down: a quick squash, arms coming down; then the controller moves on to run.
std::shared_ptr<AnimationClip> Land() {
  auto clip = std::make_shared<AnimationClip>(0.4f, "Land");
  clip->PositionKey(Path(kBody), 0, kBodyRest)
      .PositionKey(Path(kBody), 0.1f, kBodyRest + Vector3(0, -0.15f, 0))
      .PositionKey(Path(kBody), 0.4f, kBodyRest);
  clip->EulerKey(Path(kBody), 0, Pitch(0))
      .EulerKey(Path(kBody), 0.1f, Pitch(10))
      .EulerKey(Path(kBody), 0.4f, Pitch(0));
  clip->EulerKey(Path(kHead), 0, Pitch(-10)).EulerKey(Path(kHead), 0.4f, Pitch(0));
  for (Part arm : {kArmL, kArmR})
    clip->EulerKey(Path(arm), 0, Pitch(-120))
        .EulerKey(Path(arm), 0.1f, Pitch(-40))
        .EulerKey(Path(arm), 0.4f, Pitch(0));
  for (Part leg : {kLegL, kLegR}) {
    clip->EulerKey(Path(leg), 0, Pitch(0))
        .EulerKey(Path(leg), 0.1f, Pitch(-10))
        .EulerKey(Path(leg), 0.4f, Pitch(0));
    clip->ScaleKey(Path(leg), 0, kLegScale)
        .ScaleKey(Path(leg), 0.1f, Vector3(kLegScale.x, 0.55f, kLegScale.z))
        .ScaleKey(Path(leg), 0.4f, kLegScale);
  }
  return clip;
}

// The cheers: both arms pumping over the head with a hop; jumping jacks; a wave with the right arm.
std::shared_ptr<BlendTree1D> Win() {
  auto pump = Cycle(0.8f, "WinPump", [](PoseWriter& pose, float phase) {
    const float beat = std::sin(phase);
    pose.SetLocalPosition(kBody, kBodyRest + Vector3(0, 0.12f * beat * beat, 0));
    pose.SetLocalEulerAngles(kBody, Pitch(-5));
    pose.SetLocalEulerAngles(kHead, Pitch(-15));
    pose.SetLocalEulerAngles(kArmL, Vector3(-165 + 15 * beat, 0, -10));
    pose.SetLocalEulerAngles(kArmR, Vector3(-165 + 15 * beat, 0, 10));
    pose.SetLocalEulerAngles(kLegL, Pitch(0));
    pose.SetLocalEulerAngles(kLegR, Pitch(0));
  });
  auto jacks = Cycle(0.8f, "WinJacks", [](PoseWriter& pose, float phase) {
    const float open = 0.5f * (1 - std::cos(phase));  // 0 closed, 1 wide open
    pose.SetLocalPosition(kBody, kBodyRest + Vector3(0, 0.08f * open, 0));
    pose.SetLocalEulerAngles(kBody, Pitch(0));
    pose.SetLocalEulerAngles(kHead, Pitch(-10));
    pose.SetLocalEulerAngles(kArmL, Roll(-(40 + 120 * open)));
    pose.SetLocalEulerAngles(kArmR, Roll(40 + 120 * open));
    pose.SetLocalEulerAngles(kLegL, Roll(-(3 + 12 * open)));
    pose.SetLocalEulerAngles(kLegR, Roll(3 + 12 * open));
  });
  auto wave = Cycle(0.8f, "WinWave", [](PoseWriter& pose, float phase) {
    const float sway = std::sin(phase);
    pose.SetLocalPosition(kBody, kBodyRest);
    pose.SetLocalEulerAngles(kBody, Vector3(0, 10 * sway, 0));
    pose.SetLocalEulerAngles(kHead, Vector3(-10, 10 * sway, 0));
    pose.SetLocalEulerAngles(kArmL, Roll(-5));
    pose.SetLocalEulerAngles(kArmR, Roll(150 + 20 * std::sin(2 * phase)));
    pose.SetLocalEulerAngles(kLegL, Pitch(0));
    pose.SetLocalEulerAngles(kLegR, Pitch(0));
  });
  auto tree = std::make_shared<BlendTree1D>("winVariant", "Win");
  tree->Add(pump, 0).Add(jacks, 0.5f).Add(wave, 1);
  return tree;
}

// Slumped: torso bent forward, head hanging, arms limp; or the same with a slow shake of the head.
// Limbs turn against the torso's lean so they hang straight down.
std::shared_ptr<BlendTree1D> Lose() {
  auto slump = Cycle(2.0f, "LoseSlump", [](PoseWriter& pose, float phase) {
    const float breath = std::sin(phase);
    pose.SetLocalPosition(kBody, kBodyRest + Vector3(0, -0.04f + 0.01f * breath, 0));
    pose.SetLocalEulerAngles(kBody, Pitch(18));
    pose.SetLocalEulerAngles(kHead, Pitch(35 + 2 * breath));
    pose.SetLocalEulerAngles(kArmL, Vector3(-18, 0, -2));
    pose.SetLocalEulerAngles(kArmR, Vector3(-18, 0, 2));
    pose.SetLocalEulerAngles(kLegL, Pitch(-18));
    pose.SetLocalEulerAngles(kLegR, Pitch(-18));
  });
  auto shake = Cycle(2.0f, "LoseShake", [](PoseWriter& pose, float phase) {
    pose.SetLocalPosition(kBody, kBodyRest + Vector3(0, -0.03f, 0));
    pose.SetLocalEulerAngles(kBody, Pitch(12));
    pose.SetLocalEulerAngles(kHead, Vector3(25, 25 * std::sin(2 * phase), 0));
    pose.SetLocalEulerAngles(kArmL, Vector3(-12, 0, -3));
    pose.SetLocalEulerAngles(kArmR, Vector3(-12, 0, 3));
    pose.SetLocalEulerAngles(kLegL, Pitch(-12));
    pose.SetLocalEulerAngles(kLegR, Pitch(-12));
  });
  auto tree = std::make_shared<BlendTree1D>("loseVariant", "Lose");
  tree->Add(slump, 0).Add(shake, 1);
  return tree;
}

// Clears, while its state plays, the trigger that leads into that state. A trigger stays set
// until a transition that tests it is taken; no state has a transition to itself, so without this
// a redundant trigger (SetInRunCycle while already running) would linger and later pull the runner
// back into that state from the next one.
class ClearOwnTrigger final : public engine::StateMachineBehaviour {
 public:
  explicit ClearOwnTrigger(std::string_view trigger) : trigger_(trigger) {}
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& /*state*/,
                     int /*layerIndex*/) override {
    animator.ResetTrigger(trigger_);
  }

 private:
  engine::AnimatorParameterId trigger_;
};

StateMachineRandomizeStateBhv BlendVariant(std::string parameter, int max) {
  StateMachineRandomizeStateBhv variant;
  variant.Min = 0;
  variant.Max = max;
  variant.parameterName = std::move(parameter);
  variant.useBlendTree = true;
  return variant;
}

struct Phase {
  std::string_view state;
  std::string_view trigger;
  bool final;  // no way out: the race is over
  float fadeIn;
};

// In transition priority: when several triggers are set at once, the first one here wins.
constexpr std::array<Phase, 7> kPhases{{
    {"win", "win", true, 0.2f},
    {"lose", "lose", true, 0.2f},
    {"land", "land", false, 0.1f},
    {"jump", "jump", false, 0.1f},
    {"charge", "charge", false, 0.1f},
    {"run", "run", false, 0.1f},
    {"idle", "idle", false, 0.1f},
}};

}  // namespace

std::unique_ptr<const engine::AnimatorController> MakeRunnerAnimatorController() {
  engine::AnimatorControllerBuilder b("Runner");
  b.AddFloat("runBlend", 0);
  for (const Phase& phase : kPhases)
    b.AddTrigger(std::string(phase.trigger));
  b.AddFloat("winVariant", 0);
  b.AddFloat("loseVariant", 0);

  auto idle = IdleStance();
  auto run = std::make_shared<BlendTree1D>("runBlend", "Run");
  run->Add(idle, 0).Add(RunCycle(), 1);

  b.AddState("idle", idle).Loop().Behaviour(ClearOwnTrigger("idle"));
  b.AddState("run", run).Loop().Behaviour(ClearOwnTrigger("run"));
  b.AddState("charge", Charge()).Behaviour(ClearOwnTrigger("charge"));
  b.AddState("jump", Jump()).Behaviour(ClearOwnTrigger("jump"));
  b.AddState("land", Land()).Behaviour(ClearOwnTrigger("land"));
  b.AddState("win", Win()).Loop().Behaviour(BlendVariant("winVariant", 2));
  b.AddState("lose", Lose()).Loop().Behaviour(BlendVariant("loseVariant", 1));
  b.SetDefaultState("idle");

  for (const Phase& from : kPhases) {
    if (from.final) continue;
    for (const Phase& to : kPhases) {
      if (to.state == from.state) continue;
      b.AddTransition(std::string(from.state), std::string(to.state))
          .WhenTrigger(std::string(to.trigger))
          .Duration(to.fadeIn);
    }
  }
  // After the transitions on triggers, so a trigger set as the landing ends still decides.
  b.AddTransition("land", "run").ExitTime(1).Duration(0.15f);
  return b.Build();
}

const engine::AnimatorController& RunnerAnimatorController() {
  // Never destroyed before the program ends: animators of every engine may still run it.
  static const std::unique_ptr<const engine::AnimatorController> controller = MakeRunnerAnimatorController();
  return *controller;
}

void BuildRunnerBody(engine::GameObject& root, engine::Color colour) {
  std::array<engine::GameObject*, kPartCount> parts{};
  for (size_t i = 0; i < kLayout.size(); ++i) {
    const PartLayout& layout = kLayout[i];
    engine::GameObject& parent =
        layout.parent == kPartCount ? root : *parts[static_cast<size_t>(layout.parent)];
    engine::GameObject& part = parent.CreateChild(layout.name);
    part.transform().SetLocalPosition(layout.position);
    part.transform().SetLocalScale(layout.scale);
    parts[i] = &part;
  }
  // Limbs hang from their joint; the torso and the head sit on theirs.
  const auto mesh = [](engine::GameObject& part, engine::PrimitiveMesh shape, engine::Vector3 offset,
                       engine::Vector3 scale, engine::Color c) -> engine::MeshRenderer& {
    engine::GameObject& m = part.CreateChild("Mesh");
    m.transform().SetLocalPosition(offset);
    m.transform().SetLocalScale(scale);
    return m.AddComponent<engine::MeshRenderer>(shape, c);
  };
  const engine::Color skin{0.98f, 0.8f, 0.65f, 1};
  mesh(*parts[kBody], engine::PrimitiveMesh::Box, {0, 0, 0}, kRunnerTorsoSize, colour).castShadows = true;
  mesh(*parts[kHead], engine::PrimitiveMesh::Sphere, {0, 0, 0}, {1, 1, 1}, skin);
  for (Part limb : {kArmL, kArmR, kLegL, kLegR})
    mesh(*parts[limb], engine::PrimitiveMesh::Box, {0, -0.5f, 0}, {1, 1, 1}, colour);
  // The body's limbs are only seen: nothing collides with or measures them.
  root.AddComponent<engine::Animator>(&RunnerAnimatorController())
      .SetCullingMode(engine::AnimatorCullingMode::CullUpdateTransforms);
}

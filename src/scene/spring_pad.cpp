#include "scene/spring_pad.h"

#include <initializer_list>
#include <vector>

#include "kit/box_collider_gizmo.h"
#include "kit/lifecycle_callbacks.h"
#include "kit/object_list_adapter.h"
#include "platform/anim/animator.h"
#include "platform/anim/motion.h"
#include "platform/anim/state_machine_behaviour.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween_animation.h"
#include "scene/feedback_effects.h"

namespace {

constexpr const char* kPad = "Pad";
constexpr float kPadRestY = -1.1f;  // the mesh's bottom on the ground: 1.2 - 0.1 below the root
constexpr engine::Vector3 kPadRest{0, kPadRestY, 0};
constexpr engine::Vector3 kPadUp{0, kPadRestY + kSpringPadRise, 0};
constexpr engine::Vector3 kPadMeshScale{1.6f, 0.2f, 1.6f};
constexpr engine::Vector3 kTriggerSize{2, 2, 2};
constexpr float kArrowHeight = 0.3f;  // the arrow's centre above the root: its tip just over the pad
constexpr float kArrowBob = 0.35f;

// Clears triggers on every frame of a state, so a request the state cannot answer is dropped.
class DropTriggers : public engine::StateMachineBehaviour {
 public:
  explicit DropTriggers(std::initializer_list<engine::AnimatorParameterId> triggers) : triggers_(triggers) {}
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
    for (engine::AnimatorParameterId id : triggers_)
      animator.ResetTrigger(id);
  }

 private:
  std::vector<engine::AnimatorParameterId> triggers_;
};

constexpr engine::AnimatorParameterId kShoot{"Shoot"};
constexpr engine::AnimatorParameterId kReset{"Reset"};

template <class Spring>
Spring& BuildPad(engine::GameObject& root, int layer) {
  root.SetLayer(layer);
  auto& trigger = root.AddComponent<engine::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = kTriggerSize;
  // Its bottom on the ground, so a runner running in touches it.
  trigger.center = {0, kTriggerSize.y / 2 - kSpringPadStandHeight, 0};
  // Where a runner is caught, shown to an author who selects the pad.
  auto& volume = root.AddComponent<BoxColliderGizmo>();
  volume.color = {1, 0.85f, 0.2f, 0.3f};
  volume.OnSelectedOnly = true;

  engine::GameObject& pad = root.CreateChild(kPad);
  pad.transform().SetLocalPosition(kPadRest);
  engine::GameObject& mesh = pad.CreateChild("Mesh");
  mesh.transform().SetLocalScale(kPadMeshScale);
  auto& padMesh = mesh.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Cylinder,
                                                          engine::Color{0.95f, 0.3f, 0.2f, 1});

  root.AddComponent<engine::Animator>(&SpringPadAnimatorController());
  auto& callback = root.AddComponent<SpringAnimationCallback>();
  // The throw shows: sparks off the pad's top and the pad flashing white.
  AddLaunchEffects(root, padMesh, callback, -kPadRestY - kPadMeshScale.y / 2);
  auto& spring = root.AddComponent<Spring>();
  spring.padTransform = &pad;
  spring.springAnimationCallback = &callback;
  return spring;
}

}  // namespace

std::unique_ptr<const engine::AnimatorController> MakeSpringPadAnimatorController() {
  auto rest = std::make_shared<engine::AnimationClip>(1.0f, "spring rest");
  rest->PositionKey(kPad, 0, kPadRest);

  auto shoot = std::make_shared<engine::AnimationClip>(kSpringPadShootSeconds, "spring shoot");
  shoot->PositionKey(kPad, 0, kPadRest).PositionKey(kPad, kSpringPadApexSeconds, kPadUp);
  shoot->PositionKey(kPad, kSpringPadShootSeconds, kPadUp);
  shoot->Event(kSpringPadApexSeconds, "OnSpringApex");

  auto reset = std::make_shared<engine::AnimationClip>(kSpringPadResetSeconds, "spring reset");
  reset->PositionKey(kPad, 0, kPadUp).PositionKey(kPad, kSpringPadResetSeconds, kPadRest);
  reset->Event(kSpringPadResetSeconds, "OnSpringReset");

  engine::AnimatorControllerBuilder b("Spring Pad");
  b.AddTrigger("Shoot").AddTrigger("Reset");
  b.AddState("rest", rest).Loop();
  b.AddState("shoot", shoot).Behaviour(DropTriggers{kShoot});
  b.AddState("reset", reset).Behaviour(DropTriggers{kShoot, kReset});
  b.AddTransition("rest", "shoot").WhenTrigger("Shoot");
  b.AddTransition("rest", "reset").WhenTrigger("Reset");
  b.AddTransition("shoot", "reset").WhenTrigger("Reset");
  // Only once the pad is back at rest: a release that follows the reset-done event at once.
  b.AddTransition("reset", "shoot").WhenTrigger("Shoot").ExitTime(1);
  b.AddTransition("reset", "rest").ExitTime(1);
  return b.Build();
}

const engine::AnimatorController& SpringPadAnimatorController() {
  static const std::unique_ptr<const engine::AnimatorController> controller =
      MakeSpringPadAnimatorController();
  return *controller;
}

SpringBehaviour& BuildSpringPad(engine::GameObject& root, int layer, bool isEndingSpring,
                                engine::ObjectList* endingSpringList) {
  SpringBehaviour& spring = BuildPad<SpringBehaviour>(root, layer);
  spring.IsEndingSpring = isEndingSpring;
  // Only an ending spring takes itself out of the list and puts itself back:
  // any other spring would join the list after its first reset, and rivals
  // would turn back to it as if it were an ending spring.
  spring.endingSpringList = isEndingSpring ? endingSpringList : nullptr;
  if (isEndingSpring && endingSpringList) {
    // The spring only puts itself back after a reset; it joins the list when the level is made.
    auto& adapter = root.AddComponent<ObjectListAdapter>(endingSpringList);
    auto& lifecycle = root.AddComponent<LifecycleCallbacks>();
    lifecycle.CreatedCallback.Add([&adapter, &root] { adapter.Add(&root); });
    lifecycle.DestroyedCallback.Add([&adapter, &root] { adapter.Remove(&root); });
  }
  return spring;
}

TutorialSpringBehaviour& BuildTutorialSpringPad(engine::GameObject& root, int layer,
                                                engine::SignalChannel* playerEnteredSpring) {
  auto& spring = BuildPad<TutorialSpringBehaviour>(root, layer);
  spring.playerEnteredSpringEvent = playerEnteredSpring;
  // A yellow arrow over the pad, bobbing so it catches the eye; the launch tutorial shows it.
  engine::GameObject& arrow = root.CreateChild("TutorialArrow");
  arrow.transform().SetLocalPosition({0, kArrowHeight, 0});
  arrow.AddComponent<engine::SpriteRenderer>("arrow_down", engine::Vector2(1.0f, 1.25f),
                                             engine::Color{1, 0.85f, 0.1f, 1});
  auto& bob = arrow.AddComponent<engine::TweenAnimation>();
  bob.loop = true;
  engine::TweenAnimation::Step up;
  up.kind = engine::TweenAnimation::StepKind::MoveLocal;
  up.to = {0, kArrowHeight + kArrowBob, 0};
  up.duration = 0.45f;
  up.ease = engine::Ease::InOutSine;
  engine::TweenAnimation::Step down = up;
  down.to = {0, kArrowHeight, 0};
  bob.steps = {up, down};
  arrow.SetActive(false);
  spring.TutorialArrow = &arrow;
  return spring;
}

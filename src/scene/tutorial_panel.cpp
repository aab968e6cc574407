/*
 * Builds a full-screen prompt out of UI objects, together with the looping clips that move its
 * hand and ripple. The clips find those two objects by path below the object that carries the
 * Animator, so the names used by the builder and the clips must agree. One static controller
 * serves every panel, while the objects and the appear tween are made anew on each call. The clips
 * and the builder share the same rest positions, so the layout matches the poses.
 */
#include "scene/tutorial_panel.h"

#include <memory>

#include "platform/anim/animator.h"
#include "platform/anim/motion.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using Velmora::Widgets::TutorialManager;

namespace {

// Paths start below the panel root, which holds the Animator. Renaming Container, Hand or Ripple
// in the builder means changing these too, or the clips lose their targets.
constexpr const char* kHand = "Container/Hand";
constexpr const char* kRipple = "Container/Ripple";
constexpr engine::Vector3 kHandRest{0, 70, 0};
constexpr engine::Vector3 kRippleAt{-28, 150, 0};  // under the fingertip of the hand at rest
constexpr engine::Vector3 kUp{1, 1, 1};
constexpr engine::Vector3 kPressed{0.85f, 0.85f, 1};
// Zero width and height hide an object without deactivating it, so a later key can bring it back.
constexpr engine::Vector3 kNone{0, 0, 1};

using Clip = std::shared_ptr<engine::AnimationClip>;

Clip Tap() {
  auto c = std::make_shared<engine::AnimationClip>(1.0f, "tap");
  const engine::Vector3 lifted = kHandRest + engine::Vector3(0, 50, 0);
  c->PositionKey(kHand, 0, lifted).PositionKey(kHand, 0.25f, kHandRest).PositionKey(kHand, 0.5f, kHandRest);
  // The pose at 1.0 s equals the one at 0 (y = 70 + 50 = 120), so the loop restarts without a
  // jump.
  c->PositionKey(kHand, 0.8f, lifted).PositionKey(kHand, 1.0f, lifted);
  c->ScaleKey(kHand, 0, kUp).ScaleKey(kHand, 0.25f, kPressed).ScaleKey(kHand, 0.5f, kPressed);
  c->ScaleKey(kHand, 0.8f, kUp);
  c->PositionKey(kRipple, 0, kRippleAt);
  // The keys at 0.249 and 0.25 s make the ring pop up at 0.3 as the finger lands. Without the
  // first of them it would grow slowly from time 0. The pair at 0.8 and 0.801 s hides it just as
  // abruptly.
  c->ScaleKey(kRipple, 0, kNone).ScaleKey(kRipple, 0.249f, kNone).ScaleKey(kRipple, 0.25f, {0.3f, 0.3f, 1});
  c->ScaleKey(kRipple, 0.8f, {1.3f, 1.3f, 1}).ScaleKey(kRipple, 0.801f, kNone);
  return c;
}

Clip Move() {
  auto c = std::make_shared<engine::AnimationClip>(1.6f, "hold and drag");
  const engine::Vector3 side(220, 0, 0);
  // x runs from -220 to 220 and returns to -220, so this loop closes too.
  c->PositionKey(kHand, 0, kHandRest - side).PositionKey(kHand, 0.8f, kHandRest + side);
  c->PositionKey(kHand, 1.6f, kHandRest - side);
  // A single key holds for the whole clip. It replaces whatever scale a previously played gesture
  // left on the hand, and the ripple's key below does the same.
  c->ScaleKey(kHand, 0, kPressed);
  c->ScaleKey(kRipple, 0, kNone);
  return c;
}

// A stroke from `from` to `to` (offsets from the rest point): press, stroke, lift, hold, return.
Clip Swipe(const char* name, engine::Vector3 from, engine::Vector3 to) {
  auto c = std::make_shared<engine::AnimationClip>(1.2f, name);
  c->PositionKey(kHand, 0, kHandRest + from).PositionKey(kHand, 0.1f, kHandRest + from);
  c->PositionKey(kHand, 0.6f, kHandRest + to).PositionKey(kHand, 0.9f, kHandRest + to);
  // The hand jumps back at full scale, so the return does not look like a second pressed stroke.
  // For the upward swipe y goes from -130 to 270 and back, then waits at -130 until 1.2 s.
  c->PositionKey(kHand, 0.95f, kHandRest + from);
  c->ScaleKey(kHand, 0, kUp).ScaleKey(kHand, 0.1f, kPressed).ScaleKey(kHand, 0.6f, kPressed);
  c->ScaleKey(kHand, 0.7f, kUp);
  c->ScaleKey(kRipple, 0, kNone);
  return c;
}

// No transitions or triggers are added, so no gesture leads to another by itself; each loops until
// a different state is played.
std::unique_ptr<const engine::AnimatorController> MakeController() {
  engine::AnimatorControllerBuilder b("Tutorial Panel");
  b.AddState("TapTutorial", Tap()).Loop();
  b.AddState("MoveTutorial", Move()).Loop();
  b.AddState("SwipeUpTutorial", Swipe("swipe up", {0, -200, 0}, {0, 200, 0})).Loop();
  b.AddState("SwipeDownTutorial", Swipe("swipe down", {0, 200, 0}, {0, -200, 0})).Loop();
  b.AddState("SwipeLeftTutorial", Swipe("swipe left", {220, 0, 0}, {-220, 0, 0})).Loop();
  return b.Build();
}

// With spread anchors a zero size fills the span between them, as for the root. With equal anchors
// the size is the object's own, such as 170 by 170 for the ripple.
engine::RectTransform& Child(engine::GameObject& parent, const char* name, engine::Vector2 anchorMin,
                             engine::Vector2 anchorMax, engine::Vector2 size) {
  engine::RectTransform& rect = engine::CreateUiObject(parent, name);
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetSizeDelta(size);
  return rect;
}

}  // namespace

const engine::AnimatorController& TutorialPanelAnimatorController() {
  static const std::unique_ptr<const engine::AnimatorController> controller = MakeController();
  return *controller;
}

TutorialManager& BuildTutorialPanel(engine::GameObject& canvas) {
  engine::RectTransform& root = Child(canvas, "Tutorial Panel", {0, 0}, {1, 1}, {0, 0});
  engine::GameObject& panel = root.gameObject();
  panel.AddComponent<engine::CanvasGroup>().blocksRaycasts = true;
  auto& animator = panel.AddComponent<engine::Animator>(&TutorialPanelAnimatorController());
  animator.SetUpdateMode(engine::AnimatorUpdateMode::Unscaled);

  // Fade in while growing to full size, on unscaled time: the slide prompt shows on a frozen game.
  panel.transform().SetLocalScale({0.92f, 0.92f, 1});
  auto& appear = panel.AddComponent<engine::TweenAnimation>();
  // Nothing in this builder plays the tween, so it waits for an explicit start.
  appear.playOnEnable = false;
  appear.unscaled = true;
  engine::TweenAnimation::Step fade;
  fade.kind = engine::TweenAnimation::StepKind::Fade;
  fade.value = 1;
  fade.duration = 0.25f;
  fade.ease = engine::Ease::Linear;
  engine::TweenAnimation::Step grow;
  grow.kind = engine::TweenAnimation::StepKind::Scale;
  grow.to = {1, 1, 1};
  grow.duration = 0.3f;
  grow.ease = engine::Ease::OutBack;
  // Runs alongside the fade instead of after it, so the whole appearance takes 0.3 s rather than
  // 0.55 s.
  grow.join = true;
  appear.steps = {fade, grow};

  // Covers 88% of the width and 30% of the height, about 950 by 576 units on the reference canvas.
  engine::RectTransform& box = Child(panel, "Container", {0.06f, 0.1f}, {0.94f, 0.4f}, {0, 0});
  auto& backing = box.gameObject().AddComponent<engine::Image>();
  backing.sprite = "panel";
  backing.raycastTarget = false;

  engine::RectTransform& ripple = Child(box.gameObject(), "Ripple", {0.5f, 0.5f}, {0.5f, 0.5f}, {170, 170});
  ripple.SetAnchoredPosition({kRippleAt.x, kRippleAt.y});
  auto& ring = ripple.gameObject().AddComponent<engine::Image>();
  ring.sprite = "stick_ring";
  ring.color = {1, 1, 1, 0.8f};
  ring.raycastTarget = false;
  // Hidden from the start, so no ring shows before a clip has set its scale.
  ripple.transform().SetLocalScale(kNone);

  // Created after the ripple so that the hand draws over the ring.
  engine::RectTransform& hand = Child(box.gameObject(), "Hand", {0.5f, 0.5f}, {0.5f, 0.5f}, {210, 210});
  hand.SetAnchoredPosition({kHandRest.x, kHandRest.y});
  auto& handImage = hand.gameObject().AddComponent<engine::Image>();
  handImage.sprite = "hand";
  handImage.preserveAspect = true;
  handImage.raycastTarget = false;

  engine::RectTransform& text = Child(box.gameObject(), "Label", {0, 0}, {1, 0.32f}, {0, 0});
  auto& label = text.gameObject().AddComponent<engine::Text>();
  label.fontSize = 96;
  label.color = {1, 1, 1, 1};
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.raycastTarget = false;

  engine::RectTransform& tap = Child(panel, "Tap Area", {0, 0}, {1, 1}, {0, 0});
  auto& catcher = tap.gameObject().AddComponent<engine::Image>();
  // Fully transparent, yet still the graphic that takes the taps: the other images and the label
  // turn raycastTarget off, and this one leaves it at its default.
  catcher.color = {0, 0, 0, 0};
  tap.gameObject().AddComponent<engine::Button>();

  auto& manager = panel.AddComponent<TutorialManager>();
  manager.background = {0.04f, 0.06f, 0.12f, 0.55f};
  return manager;
}

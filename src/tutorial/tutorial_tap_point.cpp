/*
 * Places a pointer image over a projected world point, fades it, and steps through animator states
 * and texts. Both lists share `index`, which among these methods only ContinueTutorial advances.
 * For one step SetLabel therefore goes before ContinueTutorial: from index 0 the reverse order
 * plays animations[0] but shows labels[1].
 */
#include "tutorial/tutorial_tap_point.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"

namespace Velmora {
namespace {
constexpr float kFadeSeconds = 0.25f;
}

void TutorialTapPoint::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("tutorial_position", tutorial_position);
  check.Required("pointer", pointer);
  check.Required("label", label);
}

void TutorialTapPoint::ShowHand() {
  if (const engine::Camera* camera = engine::Camera::Main(engine())) {
    const engine::Vector3 screen = camera->WorldToScreenPoint(tutorial_position->transform().Position());
    // Only x and y come from the projection; z is the offset's alone.
    pointer->transform().SetPosition(engine::Vector3(screen.x, screen.y, 0) + offset);
  }
  if (auto* image = pointer->gameObject().GetComponent<engine::Image>())
    engine::Tweens::Of(engine()).Fade(*image, 1, kFadeSeconds);
}

void TutorialTapPoint::HideHand() {
  if (auto* image = pointer->gameObject().GetComponent<engine::Image>())
    engine::Tweens::Of(engine()).Fade(*image, 0, kFadeSeconds);
}

void TutorialTapPoint::ContinueTutorial() {
  if (index < 0 || static_cast<size_t>(index) >= animations.size()) return;
  if (auto* animator = gameObject().GetComponent<engine::Animator>())
    animator->Play(animations[static_cast<size_t>(index)]);
  // Advances even without an animator, so the labels still step on.
  ++index;
}

void TutorialTapPoint::SetLabel() {
  if (index < 0 || static_cast<size_t>(index) >= labels.size()) return;
  label->text = labels[static_cast<size_t>(index)];
}

}  // namespace Velmora

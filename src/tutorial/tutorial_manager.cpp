/*
 * Runs the prompt panel. Start looks up the parts below the object, applies the authored layout
 * once and hides the panel; Show then reads `type`, which the caller sets beforehand, to choose
 * the gesture and the text. Parts are tested before use, so a missing one is skipped. Custom text
 * has to be set after Show, which rewrites the label for a known type.
 */
#include "tutorial/tutorial_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"

namespace Velmora::Widgets {

bool TutorialManager::Describe(TUTORIAL_TYPE t, const char*& state, const char*& text) {
  switch (t) {
    case TUTORIAL_TYPE::TAP:
      state = "TapTutorial";
      text = "TAP TO PLAY";
      return true;
    case TUTORIAL_TYPE::MOVE:
      state = "MoveTutorial";
      text = "HOLD AND DRAG";
      return true;
    case TUTORIAL_TYPE::SWIPE_UP:
      state = "SwipeUpTutorial";
      text = "SWIPE UP";
      return true;
    case TUTORIAL_TYPE::SWIPE_DOWN:
      state = "SwipeDownTutorial";
      text = "SWIPE DOWN";
      return true;
    case TUTORIAL_TYPE::SWIPE_LEFT:
      state = "SwipeLeftTutorial";
      text = "SWIPE LEFT";
      return true;
  }
  // Reached only by a number outside the enum; `state` and `text` are then left as the caller set
  // them.
  return false;
}

void TutorialManager::Start() {
  engine::GameObject& self = gameObject();
  animator = self.GetComponent<engine::Animator>();
  group = self.GetComponent<engine::CanvasGroup>();
  tween = self.GetComponent<engine::TweenAnimation>();
  tapArea = self.GetComponentInChildren<engine::Button>(true);
  engine::Transform* box = transform().Find("Container");
  container = box ? box->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  engine::Transform* text = box ? box->Find("Label") : nullptr;
  label = text ? text->gameObject().GetComponent<engine::Text>() : nullptr;

  if (updateSize && container) {
    // With the default 280 the top edge lies 280 below its anchor and the bottom edge 280 above,
    // so between stretched anchors the container is 560 units shorter than its parent.
    container->SetOffsetMax({0, -panelHeight});
    container->SetOffsetMin({0, panelHeight});
    engine::Transform& t = container->transform();
    t.SetPosition(t.Position() + engine::Vector3(0, offsetHeight, 0));
  }
  if (container) {
    if (auto* image = container->gameObject().GetComponent<engine::Image>()) image->color = background;
  }
  // Comes after the lookups, because Hide skips parts that have not been found.
  Hide();
}

void TutorialManager::Show() {
  const char* state = nullptr;
  const char* text = nullptr;
  if (Describe(type, state, text)) {
    if (animator) animator->Play(state);
    if (label) label->text = text;
  }
  if (container) container->gameObject().SetActive(true);
  if (tapArea) tapArea->gameObject().SetActive(true);
  if (tween) tween->Restart();
}

void TutorialManager::Hide() {
  if (container) container->gameObject().SetActive(false);
  if (tapArea) tapArea->gameObject().SetActive(false);
  if (group) group->alpha = 0;
  if (animator) animator->Stop();
}

void TutorialManager::SetLabelText(const std::string& text) {
  if (label) label->text = text;
}

bool TutorialManager::IsShown() const {
  return container && container->gameObject().activeSelf();
}

}  // namespace Velmora::Widgets

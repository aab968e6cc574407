/*
 * Animates a material property frame by frame. StartFade records the direction, rewinds the time
 * and enables the component; Update advances along the curve until an end is reached and disables
 * it again. Only fading in raises fadeCompleted.
 */
#include "widgets/fade_manager_behaviour.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"

namespace Velmora::Managers {

void FadeManagerBehaviour::DeclareReferences(engine::ReferenceCheck& check) const {
  check.Required("fadeCompleted", fadeCompleted);
}

void FadeManagerBehaviour::SetProgress(float value) {
  if (engine::Image* target = image.Get()) target->materialProperties.SetFloat(kProgress, value);
}

void FadeManagerBehaviour::Awake() {
  image = gameObject().GetComponentInChildren<engine::Image>(true);
  engine::Image* target = image.Get();
  if (!target) return;
  target->material = fadeMaterial;
  if (!startFaded) {
    target->gameObject().SetActive(false);
  } else {
    SetProgress(1);
    target->gameObject().SetActive(true);
  }
}

engine::Routine FadeManagerBehaviour::CompleteNextFrame() {
  // The wait keeps listeners from running inside the caller's own StartFade call.
  co_await engine::WaitForSeconds{0};
  if (fadeCompleted) fadeCompleted->Raise();
}

void FadeManagerBehaviour::StartFade(bool in) {
  if (startFaded && in) {
    startFaded = false;
    StartRoutine(CompleteNextFrame());
    return;
  }
  fadeIn = in;
  SetEnabled(true);
  if (engine::Image* target = image.Get()) target->gameObject().SetActive(true);
  time = 0;
}

void FadeManagerBehaviour::Update() {
  const float length = transition.LastKeyTime();
  // The clamp makes the exact comparison with `length` below work: on a 0.5 s curve, 0.49 + 0.02
  // becomes exactly the last key's time.
  time = std::min(time + engine().GetTime().deltaTime * timeScale, length);
  const float v = transition.Evaluate(time);
  // Fading out uses the same curve inverted: a curve value of 0.3 gives progress 0.7.
  SetProgress(fadeIn ? v : 1 - v);
  if (time != 0 && time != length) return;
  SetEnabled(false);
  if (fadeIn) {
    if (fadeCompleted) fadeCompleted->Raise();
  } else if (engine::Image* target = image.Get()) {
    target->gameObject().SetActive(false);
  }
}

void FadeManagerBehaviour::OnDestroy() {
  SetProgress(0);
}

}  // namespace Velmora::Managers

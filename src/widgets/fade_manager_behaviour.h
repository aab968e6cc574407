#pragma once
// Covers and uncovers the screen with a full-screen image drawn with a fade material, whose float
// property "_Progress" runs from 0 (clear) to 1 (covered) along an authored curve.
//
// StartFade(true) fades in (towards covered) and raises fadeCompleted when covered, so the scene
// can swap levels behind it; StartFade(false) fades out and then deactivates the image's object.
// A screen that starts covered (startFaded) answers its first StartFade(true) one frame later
// with fadeCompleted and no animation. The fade's length is the curve's last key's time, run at
// timeScale times the game's frame time; a fade started while game time stands still ends in its
// first frame. The component is disabled between fades (keep it disabled in the scene).

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/shared/channel.h"
#include "platform/tween/animation_curve.h"
#include "platform/ui/image.h"

namespace Velmora::Managers {

class FadeManagerBehaviour : public engine::Component {
 public:
  static constexpr const char* kProgress = "_Progress";

  std::string fadeMaterial = "fade";  // material given to the image
  engine::AnimationCurve transition;  // progress against seconds
  float timeScale = 1;
  engine::SignalChannel* fadeCompleted = nullptr;  // required
  bool startFaded = false;
  engine::Handle<engine::Image> image;  // the first image on this object or below, found when made
  bool fadeIn = false;
  float time = 0;

  void StartFade(bool fadeIn);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void DeclareReferences(engine::ReferenceCheck& check) const override;

 private:
  engine::Routine CompleteNextFrame();
  void SetProgress(float value);
};

}  // namespace Velmora::Managers

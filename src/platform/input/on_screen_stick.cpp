/*
 * Turns one pointer contact into a stick value. Each Sample first follows or releases the contact
 * it holds, then looks for a new one if it has none, and finally measures the offset from the
 * centre.
 */
#include "platform/input/on_screen_stick.h"

#include <algorithm>

#include "platform/input/pointer.h"

namespace engine {

OnScreenStick::OnScreenStick(const Pointer& pointer)
    : pointer_(pointer), screen_(Screen::Of(pointer.engine())) {}

void OnScreenStick::Sample() {
  radius_ = kRadiusFraction * static_cast<float>(std::min(screen_.Width(), screen_.Height()));

  const Touch* held = nullptr;
  if (finger_) {
    for (const Touch& t : pointer_.Touches()) {
      if (t.fingerId == *finger_) held = &t;
    }
    // Ended or gone (a Pointer that was fed nothing lists nothing): the stick is let go.
    if (!held || held->phase == TouchPhase::Ended || held->phase == TouchPhase::Canceled) {
      held = nullptr;
      finger_.reset();
    }
  }
  // Checked after the release above, so a new contact can take over in the same frame the old one
  // ends.
  if (!finger_) {
    const float limit = kActiveHeightFraction * static_cast<float>(screen_.Height());
    for (const Touch& t : pointer_.Touches()) {
      if (t.phase == TouchPhase::Began && t.position.y < limit && !(ignoresAt && ignoresAt(t.position))) {
        finger_ = t.fingerId;
        centre_ = t.position;
        held = &t;
        break;
      }
    }
  }

  if (!held) {
    stick_ = {0, 0};
    return;
  }
  // On a 1000 by 2000 screen the radius is 120, so a 60 pixel drag right gives (0.5, 0).
  const Vector2 offset = (held->position - centre_) / radius_;
  stick_ = SqrMagnitude(offset) > 1 ? Normalized(offset) : offset;
}

}  // namespace engine

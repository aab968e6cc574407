#pragma once
// Turns drags into four-way swipes: when the tracked finger has travelled more than
// SWIPE_THRESHOLD pixels along its dominant screen axis, onSwipe is raised with the unit
// direction ((0, 1) up, (0, -1) down, (-1, 0) left, (1, 0) right) and a new segment starts where
// the finger is, so a long drag swipes again after each further threshold. A drag exactly as far
// along both axes never swipes; travel short of the threshold keeps adding up.
//
// One pair of positions serves every finger: a finger touching down restarts the segment for all.
// With detectSwipeAfterRelease only the lift tests for a swipe. Screen pixels, y up.

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/shared/channel.h"

class SwipeDetector : public engine::Component {
 public:
  engine::Vector2 fingerDownPos{0, 0};  // latest position of the tracked finger
  engine::Vector2 fingerUpPos{0, 0};    // start of the current segment
  bool detectSwipeAfterRelease = false;
  float SWIPE_THRESHOLD = 20;                 // pixels
  engine::Vector2Channel* onSwipe = nullptr;  // optional: swipes are still detected without it

  void Update() override;

 private:
  void DetectSwipe();
  void Raise(engine::Vector2 direction);
};

/*
 * Feeds the frame's touches, in list order, into one shared segment and tests it for a swipe after
 * a move or a lift.
 */
#include "widgets/swipe_detector.h"

#include <cmath>

#include "widgets/input_helper.h"

void SwipeDetector::Update() {
  for (const engine::Touch& touch : InputHelper::GetTouches(engine())) {
    if (touch.phase == engine::TouchPhase::Began) {
      fingerUpPos = touch.position;
      fingerDownPos = touch.position;
    }
    if (touch.phase == engine::TouchPhase::Moved && !detectSwipeAfterRelease) {
      fingerDownPos = touch.position;
      DetectSwipe();
    }
    if (touch.phase == engine::TouchPhase::Ended) {
      fingerDownPos = touch.position;
      DetectSwipe();
    }
  }
}

void SwipeDetector::DetectSwipe() {
  const float dy = fingerDownPos.y - fingerUpPos.y;
  const float dx = fingerDownPos.x - fingerUpPos.x;
  const float v = std::abs(dy), h = std::abs(dx);
  // With the threshold at 20, a drag of (25, -30) swipes down, while (15, 18) raises nothing.
  if (v > SWIPE_THRESHOLD && v > h) {
    Raise(dy > 0 ? engine::Vector2(0, 1) : engine::Vector2(0, -1));
  } else if (h > SWIPE_THRESHOLD && h > v) {
    Raise(dx > 0 ? engine::Vector2(1, 0) : engine::Vector2(-1, 0));
  }
}

void SwipeDetector::Raise(engine::Vector2 direction) {
  if (onSwipe) onSwipe->Raise(direction);
  // Done even without a channel; otherwise each further move would count the same travel again.
  fingerUpPos = fingerDownPos;
}

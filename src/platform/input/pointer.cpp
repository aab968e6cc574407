/*
 * Collects pointer events between frames and plays them out one frame at a time. Mouse and finger
 * calls share Begin, Move and Finish, which update the contact list, queue the primary pointer's
 * presses and releases, and keep a running pending state. SampleFrame turns these into what
 * readers see, draining the button queue and the contact list independently, so each can hold an
 * end back on its own.
 */
#include "platform/input/pointer.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace engine {

Pointer::Pointer(Engine& engine) : engine_(engine) {
  // The lambda captures this, so the destructor has to remove the hook before the object goes
  // away.
  hook_ = engine_.AddPhaseHook(FramePhase::Input, [this](float) { SampleFrame(); });
}

Pointer::~Pointer() {
  engine_.RemovePhaseHook(hook_);
}

// Skips lifted contacts still waiting to be listed, so an id can occur repeatedly in contacts_ but
// at most once as down. The pointer is into the vector and lasts only until the next insertion or
// erasure.
Pointer::Contact* Pointer::FindDown(int fingerId) {
  for (Contact& c : contacts_) {
    if (c.fingerId == fingerId && c.end == End::None) return &c;
  }
  return nullptr;
}

void Pointer::Begin(int fingerId, Vector2 position) {
  if (FindDown(fingerId)) {
    Move(fingerId, position);
    return;
  }
  // Taken before the push_back, or the new contact would count itself and never become primary.
  const bool screenEmpty =
      std::none_of(contacts_.begin(), contacts_.end(), [](const Contact& c) { return c.end == End::None; });
  Contact c;
  c.fingerId = fingerId;
  c.serial = nextSerial_++;
  c.position = position;
  c.reported = position;
  contacts_.push_back(c);
  if (screenEmpty) {
    primarySerial_ = c.serial;
    edges_.push_back({true, position});
    pendingHeld_ = true;
    pendingPosition_ = position;
  }
}

void Pointer::Move(int fingerId, Vector2 position) {
  Contact* c = FindDown(fingerId);
  if (!c) return;
  c->position = position;
  if (c->serial == primarySerial_) pendingPosition_ = position;
}

void Pointer::Finish(int fingerId, End how) {
  Contact* c = FindDown(fingerId);
  if (!c) return;
  c->end = how;
  if (c->serial == primarySerial_) {
    primarySerial_ = 0;
    // The edge keeps its own lift position because hovering or a new press may change
    // pendingPosition_ before a deferred release is shown.
    edges_.push_back({false, c->position});
    pendingHeld_ = false;
    pendingPosition_ = c->position;
  }
}

void Pointer::PressAt(Vector2 position) {
  if (mouseDown_) {
    MoveTo(position);
    return;
  }
  mouseDown_ = true;
  Begin(kMouseFingerId, position);
}

void Pointer::MoveTo(Vector2 position) {
  if (mouseDown_) {
    Move(kMouseFingerId, position);
  } else if (primarySerial_ == 0) {
    pendingPosition_ = position;  // hovering
  }
}

void Pointer::Release() {
  if (!mouseDown_) return;
  mouseDown_ = false;
  Finish(kMouseFingerId, End::Ended);
}

void Pointer::BeginTouch(int fingerId, Vector2 position) {
  Begin(fingerId, position);
}

void Pointer::MoveTouch(int fingerId, Vector2 position) {
  Move(fingerId, position);
}

void Pointer::EndTouch(int fingerId) {
  Finish(fingerId, End::Ended);
}

void Pointer::EndTouch(int fingerId, Vector2 position) {
  // Moving first puts the lift point into both the contact and the release edge.
  Move(fingerId, position);
  Finish(fingerId, End::Ended);
}

void Pointer::CancelTouch(int fingerId) {
  Finish(fingerId, End::Canceled);
}

void Pointer::SampleFrame() {
  // A release that follows this frame's press waits for the next frame.
  down_ = false;
  up_ = false;
  size_t shown = 0;
  // Queued down, up, down, up takes three frames: down; then up and down; then up.
  for (; shown < edges_.size(); ++shown) {
    const Edge& edge = edges_[shown];
    if (!edge.down && down_) break;
    (edge.down ? down_ : up_) = true;
  }
  edges_.erase(edges_.begin(), edges_.begin() + static_cast<std::ptrdiff_t>(shown));
  if (edges_.empty()) {
    held_ = pendingHeld_;
    position_ = pendingPosition_;
  } else {
    held_ = true;  // only a deferred release can be left over
    position_ = edges_.front().position;
  }

  // A contact whose end was listed last frame is gone now.
  std::erase_if(contacts_, [](const Contact& c) { return c.endReported; });

  touches_.clear();
  for (Contact& c : contacts_) {
    // A finger id reused by a newer contact waits until the older one has been listed as ended.
    const bool idListed = std::any_of(touches_.begin(), touches_.end(),
                                      [&c](const Touch& t) { return t.fingerId == c.fingerId; });
    if (idListed) continue;
    Touch t;
    t.fingerId = c.fingerId;
    t.position = c.position;
    // Tested before the end, so a quick tap still begins. A finger landing at x 10 and moving to
    // 14 before sampling begins at 14 with delta 0, and later deltas count from 14.
    if (!c.beganReported) {
      c.beganReported = true;
      t.phase = TouchPhase::Began;
    } else if (c.end != End::None) {
      c.endReported = true;
      t.deltaPosition = c.position - c.reported;
      t.phase = c.end == End::Ended ? TouchPhase::Ended : TouchPhase::Canceled;
    } else {
      t.deltaPosition = c.position - c.reported;
      t.phase = t.deltaPosition == Vector2(0, 0) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    c.reported = c.position;
    touches_.push_back(t);
  }
}

}  // namespace engine

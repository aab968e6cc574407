#pragma once
// Pointer and touch input: the primary pointer's button and position, and the current touches
// with their phases.
//
// Units: screen pixels, origin at the bottom-left corner of the screen, x to the right, y up. The
// screen they are measured on is the engine's Screen (platform/core/screen.h), which the host
// sets; the pointer takes positions as they are fed and does not clamp them to it.
//
// Feeding. A host (the windowed host later, the headless host, a test) reports what happened
// between two frames by calling PressAt / MoveTo / Release for the mouse and BeginTouch /
// MoveTouch / EndTouch / CancelTouch for fingers. Nothing of that is visible to readers until
// the next frame's input phase (FramePhase::Input) samples it; from then until the next input
// phase every reader of the frame sees the same state.
//
// The primary pointer (button 0) is the left mouse button, or on a touch screen the touch that
// went down while no other contact was down. It stays primary until it ends; fingers added while
// it is down do not move the primary pointer, and when it lifts the button is up even if other
// fingers remain down. Those fingers never become primary: the next primary is the next contact
// that goes down on an empty screen.
//
// Button states of one frame, for the events reported since the previous frame:
//   GetButtonDown  the primary pointer went down at least once
//   GetButtonUp    the primary pointer went up (or was cancelled) at least once
//   GetButton      the primary pointer is down after the last of those events
// Within one frame a press is always seen before its release: a press and a release between the
// same two frames (a quick tap, or any tap at a low frame rate) give one frame with GetButtonDown
// and GetButton true, then the next frame with GetButtonUp true, so readers that test down, held
// and up in turn see both. A release and a new press between two frames give one frame with
// Down, Up and GetButton all true (the release comes first); whatever follows waits for the
// frames after, one press-and-release per frame. Position follows the same frames: in a deferred
// frame it is where the pointer was when it lifted.
//
// Touches view. Touches() lists the contacts of the frame in the order they went down, each once,
// with its phase: Began in its first frame (delta 0), then Moved or Stationary, then Ended or
// Canceled in one last frame, after which it is gone. That view never folds a contact's life into
// one frame: a finger that touches and lifts between two frames is Began in one frame and Ended in
// the next, so code that reads phases always sees the Began before the Ended.
//
// The mouse is a contact too: while the left button is down it is listed as the touch with
// fingerId kMouseFingerId (0), so code that reads touches works with a mouse. Hosts feed the mouse
// or real touches, not both for the same physical input (a host whose platform turns touches into
// mouse events as well filters those out); the two share the finger id space.
//
// Misuse: a BeginTouch for an id that is already down is taken as a move; moves and ends of ids
// that are not down are ignored; a second PressAt while the mouse is down is taken as a move.

#include <vector>

#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One contact as seen in the current frame.
struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};       // pixels, y up
  Vector2 deltaPosition{0, 0};  // pixels moved since the previous frame; 0 in the Began frame
  TouchPhase phase = TouchPhase::Began;
};

class Pointer final : public EngineSystem {
 public:
  static constexpr int kMouseFingerId = 0;

  explicit Pointer(Engine& engine);
  ~Pointer() override;
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;
  static Pointer& Of(Engine& engine) { return engine.System<Pointer>(); }

  // The engine it samples for (and whose Screen its positions are measured on).
  Engine& engine() const { return engine_; }

  // --- Feeding, between frames ---------------------------------------------------------------
  // The mouse: left button down at a position, a move (with or without the button), the left
  // button up at the current mouse position.
  void PressAt(Vector2 position);
  void PressAt(float x, float y) { PressAt(Vector2(x, y)); }
  void MoveTo(Vector2 position);
  void MoveTo(float x, float y) { MoveTo(Vector2(x, y)); }
  void Release();

  // Fingers, by the platform's finger id.
  void BeginTouch(int fingerId, Vector2 position);
  void MoveTouch(int fingerId, Vector2 position);
  // Lifts the finger where it last was, or at `position`.
  void EndTouch(int fingerId);
  void EndTouch(int fingerId, Vector2 position);
  // The platform took the touch away (a call came in, say). For the primary pointer this counts
  // as a release.
  void CancelTouch(int fingerId);

  // --- Reading: the state of the current frame -----------------------------------------------
  // Only button 0 exists; any other button is never down.
  bool GetButtonDown(int button = 0) const { return button == 0 && down_; }
  bool GetButton(int button = 0) const { return button == 0 && held_; }
  bool GetButtonUp(int button = 0) const { return button == 0 && up_; }
  // The primary pointer's position: where it is while down, where it was last released, or
  // where the mouse hovers. (0, 0) before any input.
  Vector2 Position() const { return position_; }

  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // index in [0, TouchCount()); out of range is misuse (checked, throws std::out_of_range).
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& Touches() const { return touches_; }

  // The input phase of a frame: turns the events reported since the last call into this frame's
  // state. The engine calls it; a host without an engine loop may call it itself.
  void SampleFrame();

 private:
  enum class End { None, Ended, Canceled };
  struct Contact {
    int fingerId = 0;
    int serial = 0;  // tells apart contacts that reuse a finger id
    Vector2 position{0, 0};
    Vector2 reported{0, 0};  // position in the last frame it was listed
    bool beganReported = false;
    bool endReported = false;
    End end = End::None;
  };

  Contact* FindDown(int fingerId);
  void Begin(int fingerId, Vector2 position);
  void Move(int fingerId, Vector2 position);
  void Finish(int fingerId, End how);

  Engine& engine_;
  int hook_ = 0;

  // A change of the primary pointer's button, in the order reported.
  struct Edge {
    bool down = false;
    Vector2 position{0, 0};
  };

  // Between frames: what the events so far add up to.
  std::vector<Contact> contacts_;  // in the order they went down
  std::vector<Edge> edges_;        // not yet shown to readers
  int nextSerial_ = 1;
  int primarySerial_ = 0;  // 0: no primary contact is down
  bool pendingHeld_ = false;
  Vector2 pendingPosition_{0, 0};
  bool mouseDown_ = false;

  // The current frame.
  bool down_ = false;
  bool held_ = false;
  bool up_ = false;
  Vector2 position_{0, 0};
  std::vector<Touch> touches_;
};

}  // namespace engine

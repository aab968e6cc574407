#pragma once
// Tweens: a value glides from where it is to a new value over some seconds, following an ease.
//
// One runner per engine (Tweens::Of(engine)) advances every live tween in the tween phase of each
// frame (after Update, routines and delayed invocations). A tween:
//   - is created by a factory of the runner and reached through a Tween handle, whose setters
//     configure it and return the handle, so calls chain:
//       Tweens::Of(engine).Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(1);
//   - starts advancing in the first frame after the one it was created in, so configuring it right
//     after creation always comes before its first update;
//   - waits out its delay, then reads its start values (not at creation), then moves them towards
//     the end values. Scaled tweens use the scaled frame time and stand still at time scale 0;
//     unscaled ones (SetUnscaled) use the unscaled frame time;
//   - lands exactly on its end values in the frame its time reaches the duration, calls its
//     OnComplete once and is removed (unless SetAutoKill(false) keeps it for a Restart);
//   - with a duration of 0 completes in its first update.
// A tween of a scene object (transforms, Fadeables that are Objects, or any tween given SetTarget)
// holds its target weakly: once the target is destroyed the tween is killed silently, without
// OnComplete. Creating, killing or restarting tweens from inside callbacks, getters and setters is
// safe; tweens created there start advancing in the next frame. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/fadeable.h"

namespace engine {

class Transform;
class Tweens;
namespace tween_internal {
class Driver;
}

// What Tween and Sequence handles share: a small copyable value naming one tween of one runner.
// A handle never dangles: once its tween is gone (completed and removed, killed, or its runner
// destroyed with its engine) every query reads false or 0 and every command does nothing. A
// default-constructed handle names nothing.
class TweenHandle {
 public:
  // Still held by its runner: not killed and not removed after completing.
  bool IsAlive() const;
  // Alive, not paused and not yet complete (a tween waiting out its delay is playing). A tween
  // inside a sequence plays while its sequence does.
  bool IsPlaying() const;
  // Reached its end and kept alive, by SetAutoKill(false) or by the sequence it belongs to.
  bool IsComplete() const;
  // Seconds from start to end, without the delay; for a sequence, the length of its content.
  float Duration() const;

  // Stops the tween. With complete = false its values stay where they are and OnComplete is not
  // called; with complete = true they jump to their end values and OnComplete is called (for a
  // sequence: every remaining item ends and every remaining callback runs, in order). Killing a
  // tween inside a sequence takes it out of the sequence, whose other items keep their timing.
  void Kill(bool complete = false) const;
  // A paused tween keeps its values and time until Play. No effect on a tween inside a sequence
  // (pause the sequence instead).
  void Pause() const;
  void Play() const;
  // Puts the values back to the start values read when the tween first started and plays it
  // again from the beginning, delay included, unpaused; it completes (and calls OnComplete) once
  // more. A completed tween can only be restarted if SetAutoKill(false) kept it. For a tween
  // inside a sequence this is refused (an error is logged): restart the sequence.
  void Restart() const;

  friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
    return a.runner_ == b.runner_ && a.id_ == b.id_;
  }

 protected:
  TweenHandle() = default;
  TweenHandle(Tweens* runner, uint64_t id) : runner_(runner), id_(id) {}
  // Applies `edit` to the live record behind `handle` and returns the handle,
  // for the chained setters of tweens and sequences alike.
  template <class H, class Edit>
  static H Configure(H handle, Edit&& edit);

  Tweens* runner_ = nullptr;
  uint64_t id_ = 0;

  friend class Tweens;
  friend class Sequence;
};

// One tween: a property of one target moving to an end value, or a delayed call.
class Tween : public TweenHandle {
 public:
  Tween() = default;

  // The curve of the way from start to end; kDefaultEase (OutQuad) unless set.
  Tween SetEase(Ease ease) const;
  // Seconds to wait before reading the start values and moving; 0 by default, negatives count as 0.
  Tween SetDelay(float seconds) const;
  // Runs on unscaled frame time, unaffected by the time scale. Off by default. Ignored inside a
  // sequence, which sets the clock of all its items.
  Tween SetUnscaled(bool unscaled = true) const;
  // Rounds every value written to the nearest whole number (each axis of a position or scale, the
  // value of a float tween or fade), end values included. Off by default. Rotations ignore it.
  Tween SetSnapping(bool snapping = true) const;
  // On by default: a completed tween is removed. Off, it stays alive and complete (values at the
  // end) until killed, so it can be restarted. Ignored inside a sequence, which keeps its items
  // until it goes itself.
  Tween SetAutoKill(bool autoKill) const;
  // Associates the tween with a scene object: KillTweensOf(target) finds it, and it is killed
  // silently once the target is destroyed. Transform tweens start associated with their
  // GameObject, fades with their Fadeable if that is an Object; this replaces the association.
  Tween SetTarget(const Object& target) const;
  // Called once when the tween reaches its end (or is killed with complete = true); replaces any
  // earlier callback. Not called when the tween is killed otherwise or its target is destroyed.
  Tween OnComplete(std::function<void()> callback) const;

 private:
  Tween(Tweens* runner, uint64_t id) : TweenHandle(runner, id) {}
  friend class Tweens;
};

// Tweens, pauses and callbacks laid out on one timeline and played as one. Items are placed
// with Append (after everything so far), Join (alongside the item appended last), Insert (at a
// time from the sequence's start), AppendInterval and AppendCallback. A tween added to a sequence
// belongs to it: it no longer runs on its own, its own SetUnscaled and Pause are ignored, and its
// slot is its delay plus duration as they are when it is added (set them first). Each tween reads
// its start values when the sequence reaches it. A frame's time past the end of one item carries
// into the next, so the sequence's timing is exact whatever the frame rate. Items are run in
// order of their start time, those starting together in the order they were added.
//
// A sequence starts, like a tween, in the frame after it was created; its content must be added
// before that (the sequence and its tweens are built together). Adding to a sequence that has
// started, or adding a tween that has started, already belongs to a sequence, was killed or
// belongs to another runner is refused and logged as an error.
class Sequence : public TweenHandle {
 public:
  Sequence() = default;

  Sequence Append(Tween tween) const;
  Sequence Join(Tween tween) const;
  // At `atSeconds` from the sequence's start (after its own delay); negatives count as 0.
  Sequence Insert(float atSeconds, Tween tween) const;
  Sequence AppendInterval(float seconds) const;
  // Called once when the sequence's time reaches the current end of its content.
  Sequence AppendCallback(std::function<void()> callback) const;
  Sequence InsertCallback(float atSeconds, std::function<void()> callback) const;

  // As for Tween: before the sequence's first item; default 0.
  Sequence SetDelay(float seconds) const;
  // The clock of the whole sequence, items included. Off (scaled) by default.
  Sequence SetUnscaled(bool unscaled = true) const;
  Sequence SetAutoKill(bool autoKill) const;
  // Associates the sequence itself with a scene object (KillTweensOf, silent kill on destruction).
  // Its tweens keep their own targets: a tween whose target goes is taken out alone.
  Sequence SetTarget(const Object& target) const;
  // Called once after the last item, when the sequence's time reaches its length.
  Sequence OnComplete(std::function<void()> callback) const;

 private:
  Sequence(Tweens* runner, uint64_t id) : TweenHandle(runner, id) {}
  friend class Tweens;
  Sequence Place(Tween tween, float at, bool atEnd, bool joined) const;
  Sequence PlaceCallback(std::function<void()> callback, float at, bool atEnd) const;
};

// The tween runner of one engine: creates tweens and advances them every frame.
//
// Durations are seconds; negative durations count as 0. Positions and rotations are in world
// space unless the name says Local; Euler angles are degrees (see platform/math). Rotations take
// the shortest way from the start rotation to the end rotation (never more than half a turn).
class Tweens final : public EngineSystem {
 public:
  // The engine's runner, made on first use.
  static Tweens& Of(Engine& engine);

  // Made by Of() (through Engine::System); a second runner for the same engine is misuse.
  explicit Tweens(Engine& engine);
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // World position; the X/Y/Z forms change one axis and leave the others free, so two tweens on
  // different axes of one object do not fight.
  Tween Move(Transform& target, Vector3 to, float duration);
  Tween MoveX(Transform& target, float to, float duration);
  Tween MoveY(Transform& target, float to, float duration);
  Tween MoveZ(Transform& target, float to, float duration);
  Tween MoveLocal(Transform& target, Vector3 to, float duration);
  Tween MoveLocalX(Transform& target, float to, float duration);
  Tween MoveLocalY(Transform& target, float to, float duration);
  Tween MoveLocalZ(Transform& target, float to, float duration);
  // World rotation, to a unit quaternion or to Euler angles in degrees.
  Tween Rotate(Transform& target, Quaternion to, float duration);
  Tween Rotate(Transform& target, Vector3 toEulerDegrees, float duration);
  Tween RotateLocal(Transform& target, Quaternion to, float duration);
  Tween RotateLocal(Transform& target, Vector3 toEulerDegrees, float duration);
  // Local scale (a transform has no settable world scale).
  Tween Scale(Transform& target, Vector3 to, float duration);
  Tween Scale(Transform& target, float uniformTo, float duration);
  Tween Fade(Fadeable& target, float toAlpha, float duration);
  // Any float: `getter` is called once, when the tween starts, for the start value; `setter`
  // receives every value. Neither may be empty. They are called as long as the tween lives, so
  // when they reach into a scene object give the tween that object with SetTarget.
  Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
  // As To, from an explicit start value.
  Tween FromTo(float from, float to, std::function<void(float)> setter, float duration);
  // Calls `callback` once after `seconds` (its OnComplete); Kill(true) calls it at once.
  Tween DelayedCall(float seconds, std::function<void()> callback, bool unscaled = false);
  // An empty sequence; fill it in the frame it is created.
  Sequence CreateSequence();

  // Kills every tween and sequence associated with `target` (see Tween::SetTarget), those inside
  // sequences included. Returns how many were killed.
  int KillTweensOf(const Object& target, bool complete = false);
  // The tweens of the transform's GameObject.
  int KillTweensOf(const Transform& target, bool complete = false);
  int KillAll(bool complete = false);
  // Tweens and sequences alive on their own (not counting those inside sequences).
  int Count() const;

 private:
  friend class TweenHandle;
  friend class Tween;
  friend class Sequence;
  struct Record;

  // The runner behind a handle and the record it names, or nullptr once either is gone.
  static Record* Lookup(const TweenHandle& handle);
  // The record of a sequence that may still take items, or nullptr (error logged).
  static Record* OpenSequence(const Sequence& sequence);
  // Puts an item into a sequence's time-ordered list, after those at the same time.
  static void InsertItem(Record& sequence, double at, uint64_t tween, std::function<void()> callback);
  Record* Find(uint64_t id) const;
  Tween Add(std::unique_ptr<tween_internal::Driver> driver, float duration, ObjectId target);
  // A tween of one of the transform's channels, targeting its object.
  Tween Add(Transform& target, std::unique_ptr<tween_internal::Driver> driver, float duration);
  Record& Adopt(std::unique_ptr<Record> record);

  void Tick(float scaledSeconds);
  void Advance(Record& r, double elapsed);
  void AdvanceTween(Record& r, double elapsed);
  void AdvanceSequence(Record& r, double elapsed);
  void Complete(Record& r);
  void Kill(Record& r, bool complete);
  void Restart(Record& r);
  void Rewind(Record& r);
  void Die(Record& r);
  bool TargetAlive(const Record& r) const;
  void Sweep();

  Engine& engine_;
  int hook_ = 0;
  // Every record, in creation order, which is the order tweens are advanced in. Records are
  // heap objects, so references to them survive the vector growing inside callbacks; they are
  // only erased (by Sweep) when no update or kill is running.
  std::vector<std::unique_ptr<Record>> records_;
  std::unordered_map<uint64_t, Record*> byId_;
  int busy_ = 0;  // depth of updates and kills in progress
};

// Shorthand for Tweens::Of(engine).DelayedCall(seconds, callback, unscaled).
Tween DelayedCall(Engine& engine, float seconds, std::function<void()> callback, bool unscaled = false);

}  // namespace engine

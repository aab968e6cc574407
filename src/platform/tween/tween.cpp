#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace engine {
namespace tween_internal {

// The property a tween moves. Capture reads the start values; Apply writes the values at eased
// progress k (0 start, 1 end, beyond either for overshooting eases).
class Driver {
 public:
  virtual ~Driver() = default;
  virtual bool TargetAlive() const { return true; }
  virtual void Capture() = 0;
  virtual void Apply(float k, bool snap) = 0;
};

}  // namespace tween_internal

namespace {

using tween_internal::Driver;

// Frame times summed in floating point drift by a few ulps (sixty frames of 1/60 s can add up to
// a hair under 1 s). A delay or an end this close counts as reached, so it is reached in the
// frame it should be and not one frame late.
constexpr double kTimeEpsilon = 1e-6;
constexpr double kForever = std::numeric_limits<double>::infinity();

// Process-wide, so an id is never reused, not even by a new runner at a dead one's address.
uint64_t NextId() {
  static uint64_t next = 0;
  return ++next;
}

// The runners alive: a handle checks its runner is among them before touching it.
std::vector<const Tweens*>& LiveRunners() {
  static std::vector<const Tweens*> live;
  return live;
}

struct BusyScope {
  explicit BusyScope(int& d) : depth(d) { ++depth; }
  ~BusyScope() { --depth; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  int& depth;
};

// Exact at both ends (k = 0 gives a, k = 1 gives b), and extrapolates for overshooting eases.
float LerpUnclamped(float a, float b, float k) {
  return a * (1.0f - k) + b * k;
}
float Snap(float value, bool snap) {
  return snap ? std::round(value) : value;
}
float NonNegative(float seconds) {
  return seconds > 0.0f ? seconds : 0.0f;
}  // NaN counts as 0

enum class Channel { Position, LocalPosition, Rotation, LocalRotation, LocalScale };

class TransformDriver final : public Driver {
 public:
  // axis -1 moves all three axes, 0 to 2 only x, y or z.
  TransformDriver(Transform& target, Channel channel, int axis, Vector3 to)
      : object_(&target.gameObject()), channel_(channel), axis_(axis), to_(to) {}
  TransformDriver(Transform& target, Channel channel, Quaternion to)
      : object_(&target.gameObject()), channel_(channel), rotationTo_(to) {}

  bool TargetAlive() const override { return object_.Get() != nullptr; }

  void Capture() override {
    Transform& t = object_->transform();
    if (channel_ == Channel::Rotation) {
      rotationFrom_ = t.Rotation();
    } else if (channel_ == Channel::LocalRotation) {
      rotationFrom_ = t.LocalRotation();
    } else {
      from_ = Read(t);
    }
  }

  void Apply(float k, bool snap) override {
    Transform& t = object_->transform();
    if (channel_ == Channel::Rotation || channel_ == Channel::LocalRotation) {
      // The ends are written as given, not as slerp's rounding of them.
      const Quaternion q = k == 1.0f   ? rotationTo_
                           : k == 0.0f ? rotationFrom_
                                       : SlerpUnclamped(rotationFrom_, rotationTo_, k);
      if (channel_ == Channel::Rotation) {
        t.SetRotation(q);
      } else {
        t.SetLocalRotation(q);
      }
      return;
    }
    // A one-axis tween rereads the others each frame, so a tween on another axis is not undone.
    Vector3 v = axis_ < 0 ? Vector3Zero : Read(t);
    for (int a = 0; a < 3; ++a) {
      if (axis_ < 0 || axis_ == a) v[a] = Snap(LerpUnclamped(from_[a], to_[a], k), snap);
    }
    Write(t, v);
  }

 private:
  Vector3 Read(const Transform& t) const {
    switch (channel_) {
      case Channel::Position:
        return t.Position();
      case Channel::LocalPosition:
        return t.LocalPosition();
      default:
        return t.LocalScale();
    }
  }
  void Write(Transform& t, Vector3 v) const {
    switch (channel_) {
      case Channel::Position:
        t.SetPosition(v);
        break;
      case Channel::LocalPosition:
        t.SetLocalPosition(v);
        break;
      default:
        t.SetLocalScale(v);
        break;
    }
  }

  Handle<GameObject> object_;
  Channel channel_;
  int axis_ = -1;
  Vector3 from_{0, 0, 0};
  Vector3 to_{0, 0, 0};
  Quaternion rotationFrom_{1, 0, 0, 0};
  Quaternion rotationTo_{1, 0, 0, 0};
};

class FloatDriver final : public Driver {
 public:
  FloatDriver(std::function<float()> getter, std::function<void(float)> setter, float from, float to)
      : getter_(std::move(getter)), setter_(std::move(setter)), from_(from), to_(to) {}

  void Capture() override {
    if (getter_) from_ = getter_();
  }
  void Apply(float k, bool snap) override { setter_(Snap(LerpUnclamped(from_, to_, k), snap)); }

 private:
  std::function<float()> getter_;  // empty for an explicit start value
  std::function<void(float)> setter_;
  float from_;
  float to_;
};

class FadeDriver final : public Driver {
 public:
  FadeDriver(Fadeable& target, float to) : target_(&target), to_(to) {
    if (const auto* object = dynamic_cast<const Object*>(&target)) id_ = object->Id();
  }

  bool TargetAlive() const override { return id_.index == 0 || Object::Find(id_) != nullptr; }
  void Capture() override { from_ = target_->Alpha(); }
  void Apply(float k, bool snap) override { target_->SetAlpha(Snap(LerpUnclamped(from_, to_, k), snap)); }

 private:
  Fadeable* target_;
  ObjectId id_;  // unset when the Fadeable is not an Object
  float from_ = 0;
  float to_;
};

enum class State { Active, Complete, Dead };

}  // namespace

struct Tweens::Record {
  // One entry of a sequence's timeline: a tween (by id) or a callback.
  struct Item {
    double at = 0;
    uint64_t tween = 0;
    std::function<void()> callback;
    bool fired = false;
  };

  uint64_t id = NextId();
  bool sequence = false;
  State state = State::Active;
  bool paused = false;
  bool unscaled = false;
  bool autoKill = true;
  bool started = false;  // advanced at least once; a sequence's content is fixed from then on
  bool killing = false;  // inside Kill, so a setter killing its own tween again does nothing
  int64_t bornFrame = 0;
  // Counts restarts, so code that ran a callback can tell the record was restarted meanwhile.
  uint32_t restarts = 0;
  double delay = 0;
  double duration = 0;  // a sequence's: the end of its content
  double elapsed = 0;   // since the start or the last restart, delay included
  ObjectId target;      // index 0: none
  uint64_t parent = 0;  // the sequence holding this tween, 0 when on its own
  std::function<void()> onComplete;

  Ease ease = kDefaultEase;
  bool snapping = false;
  bool captured = false;           // start values read; kept for good so Restart returns to them
  std::unique_ptr<Driver> driver;  // empty for a delayed call

  std::vector<Item> items;  // sorted by `at`, equal times in the order added
  double lastStart = 0;     // where Join places a tween
};

// ---------------------------------------------------------------------------------------------
// Runner

Tweens& Tweens::Of(Engine& engine) {
  return engine.System<Tweens>();
}

Tweens::Tweens(Engine& engine) : engine_(engine) {
  LiveRunners().push_back(this);
  hook_ = engine_.AddPhaseHook(FramePhase::Tweens, [this](float seconds) { Tick(seconds); });
}

Tweens::~Tweens() {
  std::erase(LiveRunners(), this);
  engine_.RemovePhaseHook(hook_);
}

Tweens::Record* Tweens::Lookup(const TweenHandle& handle) {
  if (handle.runner_ == nullptr || handle.id_ == 0) return nullptr;
  const auto& live = LiveRunners();
  if (std::find(live.begin(), live.end(), handle.runner_) == live.end()) return nullptr;
  Record* r = handle.runner_->Find(handle.id_);
  return r && r->state != State::Dead ? r : nullptr;
}

Tweens::Record* Tweens::Find(uint64_t id) const {
  const auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

Tweens::Record& Tweens::Adopt(std::unique_ptr<Record> record) {
  record->bornFrame = engine_.GetTime().frameCount;
  Record& r = *record;
  byId_[r.id] = &r;
  records_.push_back(std::move(record));
  return r;
}

Tween Tweens::Add(std::unique_ptr<Driver> driver, float duration, ObjectId target) {
  auto record = std::make_unique<Record>();
  record->driver = std::move(driver);
  record->duration = NonNegative(duration);
  record->target = target;
  return Tween(this, Adopt(std::move(record)).id);
}

void Tweens::Tick(float scaledSeconds) {
  const Time& time = engine_.GetTime();
  {
    BusyScope busy(busy_);
    // Records added meanwhile (by callbacks) lie beyond `count` and wait for the next frame.
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
      Record& r = *records_[i];
      if (r.parent != 0 || r.state != State::Active || r.paused) continue;
      // The frame it was created in had mostly passed by then; none of it belongs to the tween.
      if (r.bornFrame == time.frameCount) continue;
      const double seconds = r.unscaled ? time.unscaledDeltaTime : scaledSeconds;
      Advance(r, r.elapsed + seconds);
    }
  }
  Sweep();
}

void Tweens::Advance(Record& r, double elapsed) {
  if (r.sequence) {
    AdvanceSequence(r, elapsed);
  } else {
    AdvanceTween(r, elapsed);
  }
}

bool Tweens::TargetAlive(const Record& r) const {
  if (r.target.index != 0 && Object::Find(r.target) == nullptr) return false;
  return !r.driver || r.driver->TargetAlive();
}

void Tweens::AdvanceTween(Record& r, double elapsed) {
  if (!TargetAlive(r)) {
    Die(r);
    return;
  }
  r.started = true;
  r.elapsed = elapsed;
  if (elapsed + kTimeEpsilon < r.delay) return;

  // Getters and setters are game code: they may kill or restart this very tween.
  const uint32_t run = r.restarts;
  const auto interrupted = [&r, run] { return r.state != State::Active || r.restarts != run; };
  if (!r.captured) {
    if (r.driver) r.driver->Capture();
    r.captured = true;
    if (interrupted()) return;
  }
  const double played = elapsed - r.delay;
  const bool done = played + kTimeEpsilon >= r.duration;
  const float k = done ? 1.0f : Evaluate(r.ease, static_cast<float>(played / r.duration));
  if (r.driver) r.driver->Apply(k, r.snapping);
  if (done && !interrupted()) Complete(r);
}

void Tweens::AdvanceSequence(Record& s, double elapsed) {
  if (!TargetAlive(s)) {
    Die(s);
    return;
  }
  s.started = true;
  s.elapsed = elapsed;
  if (elapsed + kTimeEpsilon < s.delay) return;

  double local = elapsed - s.delay;
  const bool done = local + kTimeEpsilon >= s.duration;
  // At the end every item finishes, also a tween whose delay or duration grew after it was added.
  if (done) local = kForever;
  const uint32_t run = s.restarts;
  // By index: a callback may add tweens (and so grow other vectors), never items of a started
  // sequence, but the loop does not rely on that.
  for (size_t i = 0; i < s.items.size(); ++i) {
    const double at = s.items[i].at;
    if (local + kTimeEpsilon < at) break;
    if (s.items[i].tween != 0) {
      Record* child = Find(s.items[i].tween);
      if (child && child->state == State::Active) AdvanceTween(*child, std::max(0.0, local - at));
    } else if (!s.items[i].fired) {
      s.items[i].fired = true;
      // A copy: the callback may restart or kill the sequence.
      const auto callback = s.items[i].callback;
      if (callback) callback();
    }
    if (s.state != State::Active || s.restarts != run) return;
  }
  if (done) Complete(s);
}

void Tweens::Complete(Record& r) {
  r.state = State::Complete;
  const uint32_t run = r.restarts;
  // A copy: the callback may replace it, kill the tween or restart it.
  const auto callback = r.onComplete;
  if (callback) callback();
  const bool untouched = r.state == State::Complete && r.restarts == run;
  // Tweens inside a sequence stay until the sequence goes, so it can restart them.
  if (untouched && r.autoKill && r.parent == 0) Die(r);
}

void Tweens::Kill(Record& r, bool complete) {
  if (r.state == State::Dead || r.killing) return;
  if (complete && r.state == State::Active && TargetAlive(r)) {
    r.killing = true;
    Advance(r, kForever);
    r.killing = false;
  }
  Die(r);
}

void Tweens::Die(Record& r) {
  if (r.state == State::Dead) return;
  r.state = State::Dead;
  if (!r.sequence) return;
  for (const Record::Item& item : r.items) {
    if (Record* child = item.tween != 0 ? Find(item.tween) : nullptr) Die(*child);
  }
}

void Tweens::Restart(Record& r) {
  if (r.state == State::Dead) return;
  if (r.parent != 0) {
    Log::Error("Tween::Restart: the tween belongs to a sequence; restart the sequence");
    return;
  }
  ++r.restarts;
  r.state = State::Active;
  r.paused = false;
  Rewind(r);
}

void Tweens::Rewind(Record& r) {
  r.elapsed = 0;
  if (!r.sequence) {
    if (r.captured && r.driver) r.driver->Apply(0.0f, r.snapping);
    return;
  }
  // Last item first, so where several tweens move one property the earliest start value wins.
  for (size_t i = r.items.size(); i-- > 0;) {
    if (r.items[i].tween == 0) {
      r.items[i].fired = false;
      continue;
    }
    Record* child = Find(r.items[i].tween);
    if (child == nullptr || child->state == State::Dead) continue;
    ++child->restarts;
    child->state = State::Active;
    Rewind(*child);
  }
}

void Tweens::Sweep() {
  if (busy_ > 0) return;
  std::vector<std::unique_ptr<Record>> dead;
  size_t kept = 0;
  for (auto& record : records_) {
    if (record->state == State::Dead) {
      byId_.erase(record->id);
      dead.push_back(std::move(record));
    } else {
      records_[kept++] = std::move(record);
    }
  }
  records_.resize(kept);
  // `dead` is destroyed last, once the runner is consistent again: destroying a callback
  // destroys what it captured, which may be anything.
}

int Tweens::KillTweensOf(const Object& target, bool complete) {
  int killed = 0;
  {
    BusyScope busy(busy_);
    std::vector<uint64_t> ids;
    for (const auto& r : records_) {
      if (r->state != State::Dead && r->target == target.Id()) ids.push_back(r->id);
    }
    for (uint64_t id : ids) {
      Record* r = Find(id);
      // An earlier kill (of its sequence, or by a callback) may have taken it already.
      if (r == nullptr || r->state == State::Dead) continue;
      Kill(*r, complete);
      ++killed;
    }
  }
  Sweep();
  return killed;
}

int Tweens::KillTweensOf(const Transform& target, bool complete) {
  return KillTweensOf(target.gameObject(), complete);
}

int Tweens::KillAll(bool complete) {
  int killed = 0;
  {
    BusyScope busy(busy_);
    std::vector<uint64_t> ids;
    for (const auto& r : records_) {
      if (r->state != State::Dead && r->parent == 0) ids.push_back(r->id);
    }
    for (uint64_t id : ids) {
      Record* r = Find(id);
      if (r == nullptr || r->state == State::Dead) continue;
      Kill(*r, complete);
      ++killed;
    }
  }
  Sweep();
  return killed;
}

int Tweens::Count() const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [](const auto& r) {
    return r->parent == 0 && r->state != State::Dead;
  }));
}

// ---------------------------------------------------------------------------------------------
// Factories

Tween Tweens::Add(Transform& target, std::unique_ptr<Driver> driver, float duration) {
  return Add(std::move(driver), duration, target.gameObject().Id());
}

Tween Tweens::Move(Transform& target, Vector3 to, float duration) {
  return Add(target, std::make_unique<TransformDriver>(target, Channel::Position, -1, to), duration);
}
Tween Tweens::MoveLocal(Transform& target, Vector3 to, float duration) {
  return Add(target, std::make_unique<TransformDriver>(target, Channel::LocalPosition, -1, to), duration);
}

namespace {
// Moves one axis (0 to 2: x, y, z) of a position channel; the others stay as they are.
std::unique_ptr<Driver> AxisMove(Transform& target, Channel channel, int axis, float to) {
  Vector3 v = Vector3Zero;
  v[axis] = to;
  return std::make_unique<TransformDriver>(target, channel, axis, v);
}
}  // namespace

Tween Tweens::MoveX(Transform& target, float to, float duration) {
  return Add(target, AxisMove(target, Channel::Position, 0, to), duration);
}
Tween Tweens::MoveY(Transform& target, float to, float duration) {
  return Add(target, AxisMove(target, Channel::Position, 1, to), duration);
}
Tween Tweens::MoveZ(Transform& target, float to, float duration) {
  return Add(target, AxisMove(target, Channel::Position, 2, to), duration);
}
Tween Tweens::MoveLocalX(Transform& target, float to, float duration) {
  return Add(target, AxisMove(target, Channel::LocalPosition, 0, to), duration);
}
Tween Tweens::MoveLocalY(Transform& target, float to, float duration) {
  return Add(target, AxisMove(target, Channel::LocalPosition, 1, to), duration);
}
Tween Tweens::MoveLocalZ(Transform& target, float to, float duration) {
  return Add(target, AxisMove(target, Channel::LocalPosition, 2, to), duration);
}

Tween Tweens::Rotate(Transform& target, Quaternion to, float duration) {
  return Add(target, std::make_unique<TransformDriver>(target, Channel::Rotation, to), duration);
}
Tween Tweens::Rotate(Transform& target, Vector3 toEulerDegrees, float duration) {
  return Rotate(target, EulerToQuaternion(toEulerDegrees), duration);
}
Tween Tweens::RotateLocal(Transform& target, Quaternion to, float duration) {
  return Add(target, std::make_unique<TransformDriver>(target, Channel::LocalRotation, to), duration);
}
Tween Tweens::RotateLocal(Transform& target, Vector3 toEulerDegrees, float duration) {
  return RotateLocal(target, EulerToQuaternion(toEulerDegrees), duration);
}

Tween Tweens::Scale(Transform& target, Vector3 to, float duration) {
  return Add(target, std::make_unique<TransformDriver>(target, Channel::LocalScale, -1, to), duration);
}
Tween Tweens::Scale(Transform& target, float uniformTo, float duration) {
  return Scale(target, Vector3(uniformTo), duration);
}

Tween Tweens::Fade(Fadeable& target, float toAlpha, float duration) {
  const auto* object = dynamic_cast<const Object*>(&target);
  return Add(std::make_unique<FadeDriver>(target, toAlpha), duration, object ? object->Id() : ObjectId{});
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  if (!getter || !setter) {
    Log::Error("Tweens::To: the getter and the setter must both be set");
    return Tween();
  }
  return Add(std::make_unique<FloatDriver>(std::move(getter), std::move(setter), 0.0f, to), duration, {});
}

Tween Tweens::FromTo(float from, float to, std::function<void(float)> setter, float duration) {
  if (!setter) {
    Log::Error("Tweens::FromTo: the setter must be set");
    return Tween();
  }
  return Add(std::make_unique<FloatDriver>(nullptr, std::move(setter), from, to), duration, {});
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool unscaled) {
  Tween call = Add(nullptr, seconds, {});
  Record& r = *Find(call.id_);
  r.onComplete = std::move(callback);
  r.unscaled = unscaled;
  return call;
}

Sequence Tweens::CreateSequence() {
  auto record = std::make_unique<Record>();
  record->sequence = true;
  return Sequence(this, Adopt(std::move(record)).id);
}

Tween DelayedCall(Engine& engine, float seconds, std::function<void()> callback, bool unscaled) {
  return Tweens::Of(engine).DelayedCall(seconds, std::move(callback), unscaled);
}

// ---------------------------------------------------------------------------------------------
// Handles

bool TweenHandle::IsAlive() const {
  return Tweens::Lookup(*this) != nullptr;
}

bool TweenHandle::IsPlaying() const {
  const Tweens::Record* r = Tweens::Lookup(*this);
  if (r == nullptr || r->state != State::Active) return false;
  if (r->parent == 0) return !r->paused;
  const Tweens::Record* s = runner_->Find(r->parent);
  return s != nullptr && s->state == State::Active && !s->paused;
}

bool TweenHandle::IsComplete() const {
  const Tweens::Record* r = Tweens::Lookup(*this);
  return r != nullptr && r->state == State::Complete;
}

float TweenHandle::Duration() const {
  const Tweens::Record* r = Tweens::Lookup(*this);
  return r ? static_cast<float>(r->duration) : 0.0f;
}

void TweenHandle::Kill(bool complete) const {
  Tweens::Record* r = Tweens::Lookup(*this);
  if (r == nullptr) return;
  {
    BusyScope busy(runner_->busy_);
    runner_->Kill(*r, complete);
  }
  runner_->Sweep();
}

void TweenHandle::Pause() const {
  Tweens::Record* r = Tweens::Lookup(*this);
  if (r && r->parent == 0) r->paused = true;
}

void TweenHandle::Play() const {
  Tweens::Record* r = Tweens::Lookup(*this);
  if (r && r->parent == 0) r->paused = false;
}

void TweenHandle::Restart() const {
  Tweens::Record* r = Tweens::Lookup(*this);
  if (r == nullptr) return;
  {
    BusyScope busy(runner_->busy_);
    runner_->Restart(*r);
  }
  runner_->Sweep();
}

template <class H, class Edit>
H TweenHandle::Configure(H handle, Edit&& edit) {
  if (Tweens::Record* r = Tweens::Lookup(handle)) edit(*r);
  return handle;
}

Tween Tween::SetEase(Ease ease) const {
  return Configure(*this, [&](Tweens::Record& r) { r.ease = ease; });
}
Tween Tween::SetDelay(float seconds) const {
  return Configure(*this, [&](Tweens::Record& r) { r.delay = NonNegative(seconds); });
}
Tween Tween::SetUnscaled(bool unscaled) const {
  return Configure(*this, [&](Tweens::Record& r) { r.unscaled = unscaled; });
}
Tween Tween::SetSnapping(bool snapping) const {
  return Configure(*this, [&](Tweens::Record& r) { r.snapping = snapping; });
}
Tween Tween::SetAutoKill(bool autoKill) const {
  return Configure(*this, [&](Tweens::Record& r) { r.autoKill = autoKill; });
}
Tween Tween::SetTarget(const Object& target) const {
  return Configure(*this, [&](Tweens::Record& r) { r.target = target.Id(); });
}
Tween Tween::OnComplete(std::function<void()> callback) const {
  return Configure(*this, [&](Tweens::Record& r) { r.onComplete = std::move(callback); });
}

Tweens::Record* Tweens::OpenSequence(const Sequence& sequence) {
  Record* s = Lookup(sequence);
  if (s == nullptr || s->started) {
    Log::Error("Sequence: cannot add to a sequence that has started or is gone");
    return nullptr;
  }
  return s;
}

void Tweens::InsertItem(Record& sequence, double at, uint64_t tween, std::function<void()> callback) {
  const auto later = std::upper_bound(sequence.items.begin(), sequence.items.end(), at,
                                      [](double time, const Record::Item& item) { return time < item.at; });
  sequence.items.insert(later, Record::Item{at, tween, std::move(callback), false});
}

Sequence Sequence::Place(Tween tween, float at, bool atEnd, bool joined) const {
  Tweens::Record* s = Tweens::OpenSequence(*this);
  if (s == nullptr) return *this;
  Tweens::Record* t = Tweens::Lookup(tween);
  if (t == nullptr || tween.runner_ != runner_) {
    Log::Error("Sequence: the tween is gone or belongs to another engine");
    return *this;
  }
  if (t->parent != 0 || t->started) {
    Log::Error("Sequence: the tween has started or already belongs to a sequence");
    return *this;
  }
  const double start = joined ? s->lastStart : atEnd ? s->duration : NonNegative(at);
  s->lastStart = start;
  t->parent = s->id;
  Tweens::InsertItem(*s, start, t->id, nullptr);
  s->duration = std::max(s->duration, start + t->delay + t->duration);
  return *this;
}

Sequence Sequence::PlaceCallback(std::function<void()> callback, float at, bool atEnd) const {
  Tweens::Record* s = Tweens::OpenSequence(*this);
  if (s == nullptr) return *this;
  const double start = atEnd ? s->duration : NonNegative(at);
  Tweens::InsertItem(*s, start, 0, std::move(callback));
  s->duration = std::max(s->duration, start);
  return *this;
}

Sequence Sequence::Append(Tween tween) const {
  return Place(tween, 0, true, false);
}
Sequence Sequence::Join(Tween tween) const {
  return Place(tween, 0, false, true);
}
Sequence Sequence::Insert(float atSeconds, Tween tween) const {
  return Place(tween, atSeconds, false, false);
}
Sequence Sequence::AppendCallback(std::function<void()> callback) const {
  return PlaceCallback(std::move(callback), 0, true);
}
Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
  return PlaceCallback(std::move(callback), atSeconds, false);
}

Sequence Sequence::AppendInterval(float seconds) const {
  Tweens::Record* s = Tweens::OpenSequence(*this);
  if (s == nullptr) return *this;
  s->duration += NonNegative(seconds);
  return *this;
}

Sequence Sequence::SetDelay(float seconds) const {
  return Configure(*this, [&](Tweens::Record& r) { r.delay = NonNegative(seconds); });
}
Sequence Sequence::SetUnscaled(bool unscaled) const {
  return Configure(*this, [&](Tweens::Record& r) { r.unscaled = unscaled; });
}
Sequence Sequence::SetAutoKill(bool autoKill) const {
  return Configure(*this, [&](Tweens::Record& r) { r.autoKill = autoKill; });
}
Sequence Sequence::SetTarget(const Object& target) const {
  return Configure(*this, [&](Tweens::Record& r) { r.target = target.Id(); });
}
Sequence Sequence::OnComplete(std::function<void()> callback) const {
  return Configure(*this, [&](Tweens::Record& r) { r.onComplete = std::move(callback); });
}

}  // namespace engine

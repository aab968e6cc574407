/*
 * Builds keyframed clips and one-parameter blends, and turns a clip time into local transform
 * values. The builder calls keep keys, events and blend children sorted as they are inserted, and
 * the lookups rely on that order. Sampling finds the two keys around a time, interpolates them and
 * writes the result into a Pose through a table of slots, raising a channel flag for each value
 * written. Those flags then tell BlendPoses which side of a mix has a value and which must borrow
 * the rest pose.
 */
#include "platform/anim/motion.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine {
namespace {

// Keeps keys sorted by time; a key at an existing time replaces that key's value.
template <class T>
void InsertKey(std::vector<AnimationClip::Key<T>>& keys, float time, const T& value) {
  // Finds the first key not earlier than the time, so an equal time lands on the existing key.
  // Times therefore stay strictly ascending, which keeps Bracket from dividing by zero.
  auto it = std::lower_bound(keys.begin(), keys.end(), time,
                             [](const AnimationClip::Key<T>& k, float t) { return k.time < t; });
  if (it != keys.end() && it->time == time) {
    it->value = value;
    return;
  }
  keys.insert(it, AnimationClip::Key<T>{time, value});
}

// The two keys around `time` and the weight of the second, for linear interpolation.
template <class T>
bool Bracket(const std::vector<AnimationClip::Key<T>>& keys, float time, const T*& a, const T*& b, float& t) {
  // With no keys the outputs stay untouched and the caller leaves the channel unwritten.
  if (keys.empty()) return false;
  if (time <= keys.front().time) {
    a = b = &keys.front().value;
    t = 0;
    return true;
  }
  if (time >= keys.back().time) {
    a = b = &keys.back().value;
    t = 0;
    return true;
  }
  // The end checks above leave a time strictly inside the keys, so next is neither the first key
  // nor the end and prev exists. With keys at 1 and 3 seconds, time 1.5 gives (1.5 - 1) / (3 - 1)
  // = 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float x, const AnimationClip::Key<T>& k) { return x < k.time; });
  auto prev = next - 1;
  a = &prev->value;
  b = &next->value;
  t = (time - prev->time) / (next->time - prev->time);
  return true;
}

}  // namespace

void Pose::Clear() {
  // Old values remain in place; dropping the flags is enough, since readers go by the flags.
  for (TargetPose& p : targets_)
    p.channels = 0;
}

void BlendPoses(const Pose& a, const Pose& b, float t, const Pose& rest, Pose& out) {
  t = Clamp01(t);
  for (size_t i = 0; i < out.Size(); ++i) {
    const TargetPose& pa = a[i];
    const TargetPose& pb = b[i];
    const TargetPose& pr = rest[i];
    const uint8_t channels = pa.channels | pb.channels;
    // Built in a local and stored last, because pa or pb may refer to the very element being
    // written.
    TargetPose mixed;
    mixed.channels = channels;
    if (channels & kPosePosition) {
      // If only a holds a position, x = 4, and the rest x is 0, then t = 0.25 gives x = 3.
      mixed.position = Lerp((pa.channels & kPosePosition) ? pa.position : pr.position,
                            (pb.channels & kPosePosition) ? pb.position : pr.position, t);
    }
    if (channels & kPoseRotation) {
      mixed.rotation = Slerp((pa.channels & kPoseRotation) ? pa.rotation : pr.rotation,
                             (pb.channels & kPoseRotation) ? pb.rotation : pr.rotation, t);
    }
    if (channels & kPoseScale) {
      mixed.scale = Lerp((pa.channels & kPoseScale) ? pa.scale : pr.scale,
                         (pb.channels & kPoseScale) ? pb.scale : pr.scale, t);
    }
    out[i] = mixed;
  }
}

int PoseWriter::IndexOf(std::string_view path) const {
  for (size_t i = 0; i < paths_.size(); ++i) {
    if (paths_[i] == path) return static_cast<int>(i);
  }
  return -1;
}

// Goes from the declared target index through slots_ to an element of the pose. The -1 that
// IndexOf returns for an unknown path ends as null here, as does a negative slot, and the setters
// then do nothing.
TargetPose* PoseWriter::Slot(int target) {
  if (target < 0 || static_cast<size_t>(target) >= slots_.size()) return nullptr;
  const int slot = slots_[static_cast<size_t>(target)];
  if (slot < 0 || static_cast<size_t>(slot) >= pose_.Size()) return nullptr;
  return &pose_[static_cast<size_t>(slot)];
}

void PoseWriter::SetLocalPosition(int target, Vector3 position) {
  if (TargetPose* p = Slot(target)) {
    p->position = position;
    p->channels |= kPosePosition;
  }
}

void PoseWriter::SetLocalRotation(int target, const Quaternion& rotation) {
  if (TargetPose* p = Slot(target)) {
    p->rotation = rotation;
    p->channels |= kPoseRotation;
  }
}

void PoseWriter::SetLocalScale(int target, Vector3 scale) {
  if (TargetPose* p = Slot(target)) {
    p->scale = scale;
    p->channels |= kPoseScale;
  }
}

// The lower bound on the length also keeps the division in Event away from zero.
AnimationClip::AnimationClip(float lengthSeconds, std::string name)
    : Motion(Kind::Clip, std::move(name)), length_(std::max(lengthSeconds, kMinLength)) {}

// Finds the track by path or appends an empty one. Creation order fixes the index that
// SampleTracks pairs with slots. The reference is good only until another track is added, since
// the vector may reallocate.
AnimationClip::Track& AnimationClip::TrackFor(std::string_view path) {
  for (Track& t : tracks_) {
    if (t.path == path) return t;
  }
  tracks_.push_back(Track{std::string(path), {}, {}, {}, {}});
  return tracks_.back();
}

AnimationClip& AnimationClip::PositionKey(std::string_view path, float seconds, Vector3 value) {
  InsertKey(TrackFor(path).position, seconds, value);
  return *this;
}

AnimationClip& AnimationClip::EulerKey(std::string_view path, float seconds, Vector3 degrees) {
  Track& track = TrackFor(path);
  // A track just created has no keys of either kind, so a refusal only concerns a track that
  // already existed.
  if (!track.rotation.empty()) {
    Log::Error("AnimationClip '" + Name() + "': track '" + track.path +
               "' has quaternion keys; Euler key refused");
    return *this;
  }
  InsertKey(track.euler, seconds, degrees);
  return *this;
}

AnimationClip& AnimationClip::RotationKey(std::string_view path, float seconds, Quaternion value) {
  Track& track = TrackFor(path);
  if (!track.euler.empty()) {
    Log::Error("AnimationClip '" + Name() + "': track '" + track.path +
               "' has Euler keys; quaternion key refused");
    return *this;
  }
  // Normalized on entry because Slerp expects unit quaternions.
  InsertKey(track.rotation, seconds, glm::normalize(value));
  return *this;
}

AnimationClip& AnimationClip::ScaleKey(std::string_view path, float seconds, Vector3 value) {
  InsertKey(TrackFor(path).scale, seconds, value);
  return *this;
}

AnimationClip& AnimationClip::Procedural(std::vector<std::string> targets, ProceduralFn fn) {
  proceduralTargets_ = std::move(targets);
  procedural_ = std::move(fn);
  return *this;
}

AnimationClip& AnimationClip::Event(float seconds, std::string message, MessageArg argument) {
  // In a 2 second clip, 0.5 seconds becomes 0.25, while 3 seconds becomes 1.5 and is then clamped
  // to 1.
  return EventAtNormalizedTime(seconds / length_, std::move(message), std::move(argument));
}

AnimationClip& AnimationClip::EventAtNormalizedTime(float normalizedTime, std::string message,
                                                    MessageArg argument) {
  const float t = Clamp01(normalizedTime);
  // upper_bound keeps events at equal times in the order they were added.
  auto it = std::upper_bound(events_.begin(), events_.end(), t,
                             [](float x, const AnimationEvent& e) { return x < e.normalizedTime; });
  events_.insert(it, AnimationEvent{t, std::move(message), std::move(argument)});
  return *this;
}

// Adds to the pose without clearing it: channels lacking keys keep their earlier value and flag.
void AnimationClip::SampleTracks(float t, std::span<const int> slots, Pose& out, EulerMemo* memo) const {
  const float seconds = Clamp01(t) * length_;
  // Tracks beyond the end of the slot table are skipped.
  const size_t count = std::min(tracks_.size(), slots.size());
  for (size_t k = 0; k < count; ++k) {
    const int slot = slots[k];
    if (slot < 0 || static_cast<size_t>(slot) >= out.Size()) continue;
    const Track& track = tracks_[k];
    TargetPose& pose = out[static_cast<size_t>(slot)];
    const Vector3* va = nullptr;
    const Vector3* vb = nullptr;
    float w = 0;
    if (Bracket(track.position, seconds, va, vb, w)) {
      pose.position = Lerp(*va, *vb, w);
      pose.channels |= kPosePosition;
    }
    // EulerKey and RotationKey exclude each other on a track, so at most one of the two rotation
    // branches writes.
    if (Bracket(track.euler, seconds, va, vb, w)) {
      const Vector3 degrees = Lerp(*va, *vb, w);
      pose.rotation = memo ? EulerToQuaternion(degrees, *memo) : EulerToQuaternion(degrees);
      pose.channels |= kPoseRotation;
    }
    const Quaternion* qa = nullptr;
    const Quaternion* qb = nullptr;
    if (Bracket(track.rotation, seconds, qa, qb, w)) {
      pose.rotation = Slerp(*qa, *qb, w);
      pose.channels |= kPoseRotation;
    }
    if (Bracket(track.scale, seconds, va, vb, w)) {
      pose.scale = Lerp(*va, *vb, w);
      pose.channels |= kPoseScale;
    }
  }
}

BlendTree1D::BlendTree1D(std::string parameter, std::string name)
    : Motion(Kind::Blend1D, std::move(name)), parameter_(std::move(parameter)) {}

BlendTree1D& BlendTree1D::Add(std::shared_ptr<const Motion> motion, float threshold) {
  auto it = std::upper_bound(children_.begin(), children_.end(), threshold,
                             [](float x, const Child& c) { return x < c.threshold; });
  children_.insert(it, Child{std::move(motion), threshold});
  return *this;
}

BlendTree1D::Mix BlendTree1D::MixAt(float value) const {
  const int n = static_cast<int>(children_.size());
  // Callers must check for -1 before indexing the children.
  if (n == 0) return {-1, -1, 0.0f};
  // The negated test also sends NaN to the first child.
  if (!(value > children_.front().threshold)) return {0, 0, 0.0f};
  if (value >= children_.back().threshold) return {n - 1, n - 1, 0.0f};
  // Takes the first upper threshold above the value. With thresholds 0, 2 and 6, value 3 gives
  // children 1 and 2 at weight (3 - 2) / (6 - 2) = 0.25. A pair with equal thresholds is never
  // picked, because a value below the upper one would have matched an earlier pair, so hi - lo is
  // not zero.
  for (int i = 0; i + 1 < n; ++i) {
    const float lo = children_[static_cast<size_t>(i)].threshold;
    const float hi = children_[static_cast<size_t>(i + 1)].threshold;
    if (value < hi) return {i, i + 1, (value - lo) / (hi - lo)};
  }
  return {n - 1, n - 1, 0.0f};
}

}  // namespace engine

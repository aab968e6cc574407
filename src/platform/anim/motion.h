#pragma once
// What an animator state plays: an AnimationClip (keyframed tracks and/or a procedural function,
// plus animation events) or a BlendTree1D (several motions mixed by a float parameter).
//
// Motions are assets: built once, then shared, read-only, through std::shared_ptr<const Motion>
// by any number of controllers and animators. A motion writes local transform values of targets
// named by a path of child names from the animator's object ("Body/ArmL"; "" is the object
// itself). A motion only writes the channels (position, rotation, scale) it has keys for (see
// Animator for what happens to a channel once nothing writes it any more).
//
// Time: a clip lasts Length() seconds at speed 1. Animators sample it by normalized time, 0 at
// the start and 1 at the end of one cycle.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/message.h"
#include "platform/math/math.h"

namespace engine {

// Which channels of a TargetPose hold a value.
enum PoseChannel : uint8_t {
  kPosePosition = 1,
  kPoseRotation = 2,
  kPoseScale = 4,
};

// Local values for one animated transform; only the channels flagged in `channels` count.
struct TargetPose {
  Vector3 position{0.0f, 0.0f, 0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 scale{1.0f, 1.0f, 1.0f};
  uint8_t channels = 0;
};

// The pose of every target of one controller, indexed by the controller's target table
// (AnimatorController::TargetPaths()).
class Pose {
 public:
  void Resize(size_t targets) { targets_.resize(targets); }
  size_t Size() const { return targets_.size(); }
  // Marks every channel of every target unwritten; keeps the storage.
  void Clear();
  TargetPose& operator[](size_t i) { return targets_[i]; }
  const TargetPose& operator[](size_t i) const { return targets_[i]; }

 private:
  std::vector<TargetPose> targets_;
};

// Mixes two poses: t = 0 gives `a`, t = 1 gives `b`. A channel written by only one side is mixed
// with the same channel of `rest` in place of the missing side, so it eases to the rest value
// instead of snapping. `out` may be `a` or `b`. All four must have the same size.
void BlendPoses(const Pose& a, const Pose& b, float t, const Pose& rest, Pose& out);

// What a procedural function writes through: the targets its clip declared, by their index in
// that declaration or by path. A path or index the clip did not declare is ignored.
class PoseWriter {
 public:
  // With a memo, Euler angles are turned through it (the same rotations, found faster).
  PoseWriter(Pose& pose, std::span<const int> slots, std::span<const std::string> paths,
             EulerMemo* memo = nullptr)
      : pose_(pose), slots_(slots), paths_(paths), memo_(memo) {}

  void SetLocalPosition(int target, Vector3 position);
  void SetLocalRotation(int target, const Quaternion& rotation);
  // Degrees, in the engine's Euler order (see platform/math).
  void SetLocalEulerAngles(int target, Vector3 degrees) {
    SetLocalRotation(target, memo_ ? EulerToQuaternion(degrees, *memo_) : EulerToQuaternion(degrees));
  }
  void SetLocalScale(int target, Vector3 scale);

  void SetLocalPosition(std::string_view path, Vector3 position) {
    SetLocalPosition(IndexOf(path), position);
  }
  void SetLocalRotation(std::string_view path, Quaternion rotation) {
    SetLocalRotation(IndexOf(path), rotation);
  }
  void SetLocalEulerAngles(std::string_view path, Vector3 degrees) {
    SetLocalEulerAngles(IndexOf(path), degrees);
  }
  void SetLocalScale(std::string_view path, Vector3 scale) { SetLocalScale(IndexOf(path), scale); }

  // Index of a declared path, or -1.
  int IndexOf(std::string_view path) const;

 private:
  TargetPose* Slot(int target);

  Pose& pose_;
  std::span<const int> slots_;
  std::span<const std::string> paths_;
  EulerMemo* memo_;
};

// A message sent to the animator's object when playback passes a point of a clip
// (GameObject::SendMessage with `message` and `argument`). When exactly it fires is described
// with Animator.
struct AnimationEvent {
  float normalizedTime = 0;  // 0 to 1 within the clip
  std::string message;
  MessageArg argument;
};

class Motion {
 public:
  enum class Kind { Clip, Blend1D };

  virtual ~Motion() = default;
  Motion(const Motion&) = delete;
  Motion& operator=(const Motion&) = delete;

  Kind kind() const { return kind_; }
  const std::string& Name() const { return name_; }

 protected:
  Motion(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}

 private:
  Kind kind_;
  std::string name_;
};

// A clip: keyframed tracks, an optional procedural function, and animation events. Both the
// tracks and the function may be present; the function runs after the tracks and may overwrite
// what they wrote.
class AnimationClip final : public Motion {
 public:
  // Called with the normalized time of the cycle, 0 to 1, each time the clip is sampled.
  using ProceduralFn = std::function<void(PoseWriter& pose, float normalizedTime)>;

  template <class T>
  struct Key {
    float time;  // seconds from the clip's start
    T value;
  };

  // The keys of one target. Rotation keys are either Euler angles (degrees, each angle
  // interpolated on its own, so a key 0 then 360 spins a full turn) or quaternions (interpolated
  // along the shorter arc); a track holds one kind only.
  struct Track {
    std::string path;
    std::vector<Key<Vector3>> position;
    std::vector<Key<Vector3>> euler;
    std::vector<Key<Quaternion>> rotation;
    std::vector<Key<Vector3>> scale;
  };

  // Clips shorter than this (including zero and negative lengths) last this long, so that
  // normalized time stays finite.
  static constexpr float kMinLength = 1e-3f;

  explicit AnimationClip(float lengthSeconds, std::string name = {});

  float Length() const { return length_; }

  // Keys are kept sorted by time; a key at a time that already has one replaces it. Times
  // outside [0, Length()] are kept: before the first key the first value holds, after the last
  // key the last value. Interpolation between keys is linear.
  AnimationClip& PositionKey(std::string_view path, float seconds, Vector3 value);
  // Adding a quaternion key to a track with Euler keys (or the reverse) is refused with an error
  // in the log.
  AnimationClip& EulerKey(std::string_view path, float seconds, Vector3 degrees);
  AnimationClip& RotationKey(std::string_view path, float seconds, Quaternion value);
  AnimationClip& ScaleKey(std::string_view path, float seconds, Vector3 value);

  // Sets the procedural function and the paths it writes (replacing an earlier one).
  AnimationClip& Procedural(std::vector<std::string> targets, ProceduralFn fn);

  // An event at `seconds` from the start, or at a normalized time; both are clamped into the
  // clip. Events at the same time keep the order they were added in.
  AnimationClip& Event(float seconds, std::string message, MessageArg argument = {});
  AnimationClip& EventAtNormalizedTime(float normalizedTime, std::string message, MessageArg argument = {});

  const std::vector<Track>& Tracks() const { return tracks_; }
  const std::vector<std::string>& ProceduralTargets() const { return proceduralTargets_; }
  const ProceduralFn& ProceduralFunction() const { return procedural_; }
  // Sorted by normalized time.
  const std::vector<AnimationEvent>& Events() const { return events_; }

  // Writes the track values at normalized time `t` (clamped to [0, 1]) into `out`, target i of
  // track k being out[slots[k]]; slots[k] < 0 skips the track. Euler keys are turned through
  // `memo` when given (the same rotations, found faster).
  void SampleTracks(float t, std::span<const int> slots, Pose& out, EulerMemo* memo = nullptr) const;

 private:
  Track& TrackFor(std::string_view path);

  float length_;
  std::vector<Track> tracks_;
  std::vector<std::string> proceduralTargets_;
  ProceduralFn procedural_;
  std::vector<AnimationEvent> events_;
};

// A 1D blend: child motions at ascending thresholds of a float parameter. At a parameter value
// between two thresholds the two neighbours mix linearly; below the first threshold the first
// child plays alone, above the last the last one. All children share the blend's normalized time;
// the blend lasts the weighted mean of the two playing children's lengths. Of the two, the
// heavier child's events fire (the lower-threshold one on a tie). Children may be blends.
class BlendTree1D final : public Motion {
 public:
  struct Child {
    std::shared_ptr<const Motion> motion;
    float threshold;
  };

  explicit BlendTree1D(std::string parameter, std::string name = {});

  // Children are kept sorted by threshold; equal thresholds keep the order they were added in.
  BlendTree1D& Add(std::shared_ptr<const Motion> motion, float threshold);

  // The two children that play at a parameter value: `upper` weighs `upperWeight` and `lower`
  // the rest. Outside the thresholds both are the end child and upperWeight is 0. Without
  // children both are -1.
  struct Mix {
    int lower;
    int upper;
    float upperWeight;
  };
  Mix MixAt(float value) const;

  const std::string& Parameter() const { return parameter_; }
  const std::vector<Child>& Children() const { return children_; }

 private:
  std::string parameter_;
  std::vector<Child> children_;
};

}  // namespace engine

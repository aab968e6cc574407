#pragma once
// Something with an opacity a tween can fade: a canvas group, an image, a material.
//
// Alpha is nominally in [0, 1] (0 transparent, 1 opaque); a fade writes whatever its ease gives,
// so an overshooting ease may briefly write values outside that range. A type that also derives
// from Object gets the safety every scene target has: its fades are killed silently once it is
// destroyed, and KillTweensOf(it) finds them. A Fadeable that is not an Object is held by plain
// pointer and must outlive its fades (kill them first).

namespace engine {

class Fadeable {
 public:
  virtual ~Fadeable() = default;
  virtual float Alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine

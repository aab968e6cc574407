#pragma once
// Settings shared by a whole branch of the interface: its opacity, whether its buttons react,
// and whether its elements take pointer hits at all.
//
// Groups combine down the hierarchy: an element's opacity is the product of the alphas of every
// enabled group on its object and above it; it is interactable only if every such group is, and
// takes hits only if every such group blocks raycasts. A disabled CanvasGroup component takes no
// part. A non-interactable group still takes hits (its buttons block what is below them without
// reacting); a group that does not block raycasts lets presses through to whatever is below.
//
// Alpha is nominally in [0, 1]; values outside are stored as given (a fade with an overshooting
// ease may write them) and multiply as they are.

#include "platform/core/component.h"
#include "platform/tween/fadeable.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component, public Fadeable {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // The fade interface: opacity of this group alone.
  float Alpha() const override { return alpha; }
  void SetAlpha(float value) override { alpha = value; }

  // The opacity an element on this object gets from its groups: CombinedAlpha of the object (so
  // this group counts only while it is enabled).
  float EffectiveAlpha() const;

  // The combination over every enabled group on `object` and above it; 1 / true without groups.
  static float CombinedAlpha(const GameObject& object);
  static bool CombinedInteractable(const GameObject& object);
  static bool CombinedBlocksRaycasts(const GameObject& object);
};

}  // namespace engine

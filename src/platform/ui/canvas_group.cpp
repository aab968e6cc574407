#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"

namespace engine {
namespace {

// Calls fn on every enabled group on `object` and its ancestors, nearest first, until fn
// returns false.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
  for (const Transform* t = &object.transform(); t; t = t->Parent()) {
    // Walked in place: this runs for every button every frame and must not allocate.
    for (const auto& component : t->gameObject().Components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      if (group && !group->IsDestroyed() && group->enabled() && !fn(*group)) return;
    }
  }
}

}  // namespace

float CanvasGroup::EffectiveAlpha() const {
  return CombinedAlpha(gameObject());
}

float CanvasGroup::CombinedAlpha(const GameObject& object) {
  float product = 1;
  ForEachGroup(object, [&product](const CanvasGroup& g) {
    product *= g.alpha;
    return true;
  });
  return product;
}

bool CanvasGroup::CombinedInteractable(const GameObject& object) {
  bool all = true;
  ForEachGroup(object, [&all](const CanvasGroup& g) { return all = g.interactable; });
  return all;
}

bool CanvasGroup::CombinedBlocksRaycasts(const GameObject& object) {
  bool all = true;
  ForEachGroup(object, [&all](const CanvasGroup& g) { return all = g.blocksRaycasts; });
  return all;
}

}  // namespace engine

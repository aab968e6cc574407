#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"

namespace engine {
namespace {

// Calls fn on every enabled group on `object` and its ancestors, nearest first, until fn
// returns false.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
  bool going = true;
  for (const Transform* t = &object.transform(); t && going; t = t->Parent()) {
    // Found through the object's table of types, in place: this runs for every image drawn and
    // must neither allocate nor try a cast on every component of every object above.
    t->gameObject().ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
      if (going && !group.IsDestroyed() && group.enabled()) going = fn(group);
    });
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

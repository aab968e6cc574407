#include "platform/render/render_world.h"

#include <algorithm>
#include <cassert>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace engine {
namespace {
// Creation stamps only ever grow, across engines too, so a member's place never depends on which
// engine made it first. Main thread only, as every component.
uint64_t nextStamp = 0;
}  // namespace

RenderWorld::Membership::Membership() : stamp_(++nextStamp) {}

template <class T>
void RenderWorld::List<T>::Join(T& item, Membership& membership) {
  if (membership.joined_) return;
  membership.joined_ = true;
  // Members usually join in creation order: the search is then a look at the end.
  const auto at = std::upper_bound(stamps.begin(), stamps.end(), membership.stamp_);
  const auto index = at - stamps.begin();
  stamps.insert(at, membership.stamp_);
  items.insert(items.begin() + index, &item);
}

template <class T>
void RenderWorld::List<T>::Leave(T& item, Membership& membership) {
  if (!membership.joined_) return;
  membership.joined_ = false;
  const auto at = std::lower_bound(stamps.begin(), stamps.end(), membership.stamp_);
  if (at == stamps.end() || *at != membership.stamp_) return;
  const auto index = at - stamps.begin();
  assert(items[static_cast<size_t>(index)] == &item);
  (void)item;
  stamps.erase(at);
  items.erase(items.begin() + index);
}

template struct RenderWorld::List<Camera>;
template struct RenderWorld::List<MeshRenderer>;
template struct RenderWorld::List<LineRenderer>;
template struct RenderWorld::List<SpriteRenderer>;
template struct RenderWorld::List<ParticleSystem>;
template struct RenderWorld::List<Canvas>;

Camera* RenderWorld::MainCamera() const {
  for (Camera* camera : cameras_.items) {
    if (camera->gameObject().CompareTag(Camera::kMainCameraTag)) return camera;
  }
  return nullptr;
}

}  // namespace engine

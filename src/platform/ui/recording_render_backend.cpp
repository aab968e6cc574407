/*
 * Copies each frame's world sprites and interface draws into plain values that the Find functions
 * then search. Draw refills both lists, so pointers from FindSprite and FindText hold only until
 * the next Draw.
 */
#include "platform/ui/recording_render_backend.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/render_world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace engine {

void RecordingRenderBackend::Draw(Engine& engine, int /*width*/, int /*height*/) {
  ++frames_;
  // Cleared before the early return below, so a frame without a UiSystem leaves no stale items.
  canvas_.clear();
  world_.clear();
  for (const SpriteRenderer* sprite : RenderWorld::Of(engine).SpriteRenderers()) {
    if (sprite->IsDestroyed()) continue;
    world_.push_back(
        {sprite->gameObject().Name(), sprite->sprite, sprite->transform().Position(), sprite->color});
  }
  UiSystem* ui = engine.FindSystem<UiSystem>();
  if (!ui) return;
  // Must come before collecting, which reads the corners as they stand.
  ui->UpdateLayout();
  CollectCanvasDraws(*ui, scratch_);
  for (const CanvasDraw& d : scratch_) {
    CanvasItem item;
    item.object = d.rect->gameObject().Name();
    item.sprite = std::string(d.sprite);
    if (d.text) item.text = d.text->text;
    // Grown from the first corner over all four, so a 100 pixel square turned by 45 degrees gives
    // bounds about 141 wide.
    item.min = item.max = Vector2(d.corners[0]);
    for (const Vector3& c : d.corners) {
      item.min = glm::min(item.min, Vector2(c));
      item.max = glm::max(item.max, Vector2(c));
    }
    item.color = d.color;
    canvas_.push_back(std::move(item));
  }
}

const RecordingRenderBackend::CanvasItem* RecordingRenderBackend::FindSprite(
    const std::string& sprite) const {
  // Searches in drawing order, so among duplicates the bottommost is returned.
  const auto it =
      std::find_if(canvas_.begin(), canvas_.end(), [&](const CanvasItem& i) { return i.sprite == sprite; });
  return it == canvas_.end() ? nullptr : &*it;
}

const RecordingRenderBackend::CanvasItem* RecordingRenderBackend::FindText(const std::string& text) const {
  const auto it =
      std::find_if(canvas_.begin(), canvas_.end(), [&](const CanvasItem& i) { return i.text == text; });
  return it == canvas_.end() ? nullptr : &*it;
}

}  // namespace engine

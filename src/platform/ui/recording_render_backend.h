#pragma once
// The render backend's recording twin, for tests: draws nothing, and keeps what the last Draw
// would have drawn of the interface and of the world's sprites, in drawing order, as plain values
// (names, sprites, texts, rectangles in screen pixels), so a test can ask whether the hand is on
// the screen and where.
//
// The interface is laid out and collected exactly as the GL backend does (CollectCanvasDraws).

#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/render_backend.h"
#include "platform/ui/canvas_draw_list.h"

namespace engine {

class RecordingRenderBackend final : public RenderBackend {
 public:
  struct CanvasItem {
    std::string object;  // the drawing object's name
    std::string sprite;  // an image's active sprite; empty for text and plain images
    std::string text;    // a label's text; empty for images
    Vector2 min{0, 0};   // the rectangle's corners' bounds, screen pixels (y up)
    Vector2 max{0, 0};
    Color color{};  // with the effective alpha
  };
  struct WorldSprite {
    std::string object;
    std::string sprite;
    Vector3 position{0, 0, 0};
    Color color{};
  };

  void Draw(Engine& engine, int width, int height) override;

  int Frames() const { return frames_; }
  const std::vector<CanvasItem>& Canvas() const { return canvas_; }
  const std::vector<WorldSprite>& WorldSprites() const { return world_; }
  // The first canvas item drawing that sprite, or with that text; nullptr if none.
  const CanvasItem* FindSprite(const std::string& sprite) const;
  const CanvasItem* FindText(const std::string& text) const;

 private:
  int frames_ = 0;
  std::vector<CanvasDraw> scratch_;
  std::vector<CanvasItem> canvas_;
  std::vector<WorldSprite> world_;
};

}  // namespace engine

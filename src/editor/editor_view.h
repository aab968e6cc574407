#pragma once
// The editor's 3D view: the level built into an engine of its own through the
// same template the game builds it with (scene/level_template.h), seen by a
// camera from above the track's right side, with the track along the
// screen's x; gizmo lines over it show the selected element and each
// spring's throws, green where they land on the track and red where some
// throw lands off it. Nothing races here: no runner is spawned.
//
// Screen points in pixels, origin at the lower-left, y up (as the engine's).

#include <memory>
#include <optional>

#include "editor/level_editing.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "scene/game_assets.h"
#include "scene/race_templates.h"

class EditorView {
 public:
  EditorView();
  ~EditorView();

  // Rebuilds the level when the editing's version changed since the last call.
  void Update(const LevelEditing& editing);
  // Steps the view's engine and draws the level and its gizmos with
  // `renderer` into the current framebuffer.
  void Draw(const LevelEditing& editing, engine::RenderBackend& renderer, int width, int height,
            float seconds);

  // Where a screen point's ray meets the floor's plane, if it does.
  std::optional<engine::Vector3> GroundPoint(engine::Vector2 screen) const;
  // Where a world point shows on the screen (z its depth).
  engine::Vector3 ScreenPointOf(engine::Vector3 world) const { return camera_->WorldToScreenPoint(world); }
  // Frames the whole track.
  void Frame(const LevelDescription& level);
  // Moves the camera's focus by a ground offset, and zooms (above 1 nearer).
  void Pan(engine::Vector3 offset);
  void Zoom(float factor);

  engine::Engine& engine() { return *engine_; }

 private:
  void PlaceCamera();
  void DrawGizmos(const LevelEditing& editing);

  std::unique_ptr<GameAssets> assets_;
  std::unique_ptr<RaceTemplates> templates_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Template> levelTemplate_;
  std::unique_ptr<engine::Template> previousTemplate_;
  engine::Handle<engine::GameObject> level_;
  engine::Camera* camera_ = nullptr;
  uint64_t builtVersion_ = 0;
  engine::Vector3 focus_{0, 0, 25};
  float distance_ = 60;
};

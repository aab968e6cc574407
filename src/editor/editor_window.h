#pragma once
// The level editor's window (`sprung --edit FILE`): the level's 3D view
// (editor_view.h) with Dear ImGui panels over it: the level's fields, the
// element list with add, remove and select, the selected element's fields,
// "Scatter springs", "Play", "Save", and every problem of the level as it
// stands. A click in the view selects the element under it and a drag moves
// it; the right button drags the view, the wheel zooms, Delete removes the
// selected spring, Ctrl+S saves.
//
// "Play" hands the window over to the game: the editor's window closes, the
// level is played in the game's own window as a person plays it, and the
// editor comes back when that window closes or the end panel's button is
// pressed. Progress of such a run is kept in memory only.
//
// SDL's video and events are taken while the editor is open.

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/command_line.h"
#include "editor/editor_view.h"
#include "editor/level_editing.h"
#include "platform/core/result.h"
#include "platform/render/render_backend.h"

struct ImGuiContext;
struct SDL_Window;
union SDL_Event;

struct EditorWindowOptions {
  int width = 1280;  // pixels
  int height = 800;
  CommandLine game;             // the options a "Play" run is made with (its window size, seed)
  std::ostream* out = nullptr;  // where a "Play" run's race lines go; null: nowhere
};

class EditorWindow {
 public:
  // Opens the window for `editing`; fails with SDL's reason when no window or
  // GL context can be made.
  static engine::Result<std::unique_ptr<EditorWindow>> Open(LevelEditing editing,
                                                            EditorWindowOptions options);
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // One frame: the pending events, the panels, the view, the swap; a "Play"
  // asked for in it is run at its end. False once the window was closed.
  bool Frame();

  LevelEditing& editing() { return editing_; }
  // The last status message: what the last save, scatter or play did.
  const std::string& Status() const { return status_; }
  // The centre, in window pixels from the top-left as SDL's mouse events
  // give them, of the widget labelled `label` in the last frame, if it was
  // drawn: where a scripted session clicks.
  std::optional<engine::Vector2> WidgetCentre(const std::string& label) const;
  // Where a point on the level shows in the window, in the same pixels.
  engine::Vector2 WindowPointOf(engine::Vector3 world) const;

 private:
  EditorWindow(LevelEditing editing, EditorWindowOptions options);
  engine::Status CreateWindow();
  void DestroyWindow();
  void HandleEvent(const SDL_Event& event);
  void Panels();
  void LevelPanel();
  void ElementsPanel();
  void ProblemsPanel();
  void ViewInput();
  void SaveNow();
  void PlayLevel();
  bool Button(const char* label);
  void Remember(const std::string& label);

  LevelEditing editing_;
  EditorWindowOptions options_;
  EditorView view_;
  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;  // the SDL GL context
  std::unique_ptr<engine::RenderBackend> renderer_;
  ImGuiContext* imgui_ = nullptr;
  bool videoTaken_ = false;
  std::map<std::string, std::pair<engine::Vector2, engine::Vector2>> widgets_;
  std::string status_;
  int scatterSeed_ = 0;
  float scatterSpacing_ = 6;  // least distance between scattered springs, world units
  bool closing_ = false;      // the window's close was asked for
  bool closeWarned_ = false;  // unsaved changes were pointed out once
  bool playAsked_ = false;
  bool dragging_ = false;
  // The mouse as its events told it: a press and its release within one
  // frame still count as a click.
  engine::Vector2 mouse_{-1e6f, -1e6f};
  bool mouseDown_[3] = {false, false, false};
  bool mousePressed_[3] = {false, false, false};
  bool pressedThisFrame_ = false;
  engine::Vector2 pressedAt_{0, 0};
  uint64_t lastCounter_ = 0;
};

// Runs the editor on `path` until its window closes. 0 when closed, 1 when no
// window could be opened, 2 when the file exists but is not a level.
int RunEditor(const std::string& path, const CommandLine& options, std::ostream& out, std::ostream& err);

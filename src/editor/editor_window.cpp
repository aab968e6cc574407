/*
 * Runs the level editor's loop over SDL and Dear ImGui. Each frame turns queued events into mouse
 * and key state, lets the panels and then the view's input change one shared LevelEditing, and
 * after that updates and draws the 3D view, so an edit shows in the frame that made it. The
 * window, GL context and renderer are made and destroyed together, because a Play run closes them
 * and opens them again around the game. The ImGui context and the level under edit stay alive
 * across such a run. The Play button just sets a flag, which is acted on after the swap.
 */
#include "editor/editor_window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

#include "app/game_session.h"
#include "platform/app/sdl_host.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/gl/gl_render_backend.h"

namespace {

constexpr float kPanelWidth = 330;
constexpr float kPickReach = 1.6f;  // world units around an element that a click takes

const ImVec4 kProblemColour{1.0f, 0.45f, 0.4f, 1.0f};
const ImVec4 kGoodColour{0.45f, 0.95f, 0.5f, 1.0f};

std::string SdlError(const char* what) {
  return std::string(what) + " failed: " + SDL_GetError();
}

// A float field bound to the level: a change is a change of the level.
bool Field(const char* label, float& value, float step = 0.1f) {
  // The field's buttons change the value by `step`, or by ten times that with Ctrl held: 0.1 and 1
  // by default. The result is true in a frame that edited the value, and callers gather it to
  // decide whether to call Changed.
  return ImGui::InputFloat(label, &value, step, step * 10, "%.2f");
}

}  // namespace

EditorWindow::EditorWindow(LevelEditing editing, EditorWindowOptions options)
    : editing_(std::move(editing)), options_(std::move(options)) {}

engine::Result<std::unique_ptr<EditorWindow>> EditorWindow::Open(LevelEditing editing,
                                                                 EditorWindowOptions options) {
  using Opened = engine::Result<std::unique_ptr<EditorWindow>>;
  // Owned from here on, so an early return runs the destructor, which undoes what had been done by
  // then: videoTaken_, imgui_ and the window's pointers tell it how far Open got.
  std::unique_ptr<EditorWindow> w(new EditorWindow(std::move(editing), std::move(options)));
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return Opened::Fail(SdlError("SDL_InitSubSystem"));
  w->videoTaken_ = true;
  IMGUI_CHECKVERSION();
  // Made before CreateWindow, because the ImGui backends started there attach to the current
  // context. It outlives that window, so PlayLevel can open a new one under the same context.
  w->imgui_ = ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // the layout is the editor's own, not a file in the working folder
  ImGui::StyleColorsDark();
  if (const engine::Status made = w->CreateWindow(); !made) return Opened::Fail(made.error());
  return Opened::Ok(std::move(w));
}

// The ImGui backends are shut down inside DestroyWindow and still need their context, so it goes
// after them; SDL's video goes last, as the window depends on it.
EditorWindow::~EditorWindow() {
  DestroyWindow();
  if (imgui_) ImGui::DestroyContext(imgui_);
  if (videoTaken_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

engine::Status EditorWindow::CreateWindow() {
  // SDL applies these attributes to windows and contexts made afterwards, so they come before
  // SDL_CreateWindow. Version 3.3 core matches the "#version 330" handed to ImGui's renderer
  // below.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const std::string title = "Sprung level editor - " + editing_.Path().string();
  window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                       options_.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return engine::Status::Fail(SdlError("SDL_CreateWindow"));
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) {
    // The message is taken before DestroyWindow, whose own SDL calls could replace the text that
    // SDL_GetError returns.
    const std::string why = SdlError("SDL_GL_CreateContext");
    DestroyWindow();
    return engine::Status::Fail(why);
  }
  SDL_GL_MakeCurrent(window_, gl_);
  SDL_GL_SetSwapInterval(1);
  engine::Result<std::unique_ptr<engine::RenderBackend>> renderer = engine::MakeGlRenderBackend();
  if (!renderer) {
    DestroyWindow();
    return engine::Status::Fail("no renderer: " + renderer.error());
  }
  renderer_ = std::move(*renderer);
  ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
  ImGui_ImplOpenGL3_Init("#version 330");
  // Restarts the clock, so the first frame after a Play run does not count the time spent playing.
  lastCounter_ = SDL_GetPerformanceCounter();
  return engine::Status::Ok();
}

// Goes in the reverse order of making: GL objects can be freed only while their context is
// current, so the renderer and ImGui's backends go first, then the context, then the window. Both
// pointers end up null, so a second call does nothing, as when the destructor follows a failed
// reopening.
void EditorWindow::DestroyWindow() {
  if (gl_) {
    SDL_GL_MakeCurrent(window_, gl_);
    renderer_.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    SDL_GL_DeleteContext(gl_);
    gl_ = nullptr;
  }
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

// Corners (10, 20) and (110, 40) give (60, 30). Frame empties the map before the panels draw, so a
// label that was not drawn in the last frame gives nullopt.
std::optional<engine::Vector2> EditorWindow::WidgetCentre(const std::string& label) const {
  const auto found = widgets_.find(label);
  if (found == widgets_.end()) return std::nullopt;
  return (found->second.first + found->second.second) * 0.5f;
}

// Reads the rectangle of the item ImGui was given last, so it has to follow its widget directly,
// with no other item between.
void EditorWindow::Remember(const std::string& label) {
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  widgets_[label] = {{min.x, min.y}, {max.x, max.y}};
}

bool EditorWindow::Button(const char* label) {
  const bool pressed = ImGui::Button(label);
  Remember(label);
  return pressed;
}

// Undoes both the pixel density and the upward y of the view. With a 1280x800 window on a
// 2560x1600 drawable the scale is 0.5, and the view's (400, 1200) becomes (200, (1600 - 1200) *
// 0.5) = (200, 200).
engine::Vector2 EditorWindow::WindowPointOf(engine::Vector3 world) const {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  const float scale = pw > 0 ? static_cast<float>(w) / static_cast<float>(pw) : 1;
  const engine::Vector3 screen = view_.ScreenPointOf(world);
  return {screen.x * scale, (static_cast<float>(ph) - screen.y) * scale};
}

void EditorWindow::HandleEvent(const SDL_Event& e) {
  ImGui_ImplSDL2_ProcessEvent(&e);
  // Only the button's index maps to ImGui's: left 0, right 1, middle 2.
  const auto button = [](uint8_t b) {
    return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
  };
  if (e.type == SDL_MOUSEMOTION) mouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    mouse_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
    if (const int b = button(e.button.button); b >= 0) {
      mouseDown_[b] = e.type == SDL_MOUSEBUTTONDOWN;
      // Keeps the position of the first press in a batch of events; later presses in the same
      // frame do not move it.
      if (mouseDown_[b] && !pressedThisFrame_) {
        pressedAt_ = mouse_;
        pressedThisFrame_ = true;
      }
      // Stays set through a release until Frame reads it. For a press and release in one batch
      // mouseDown_ ends false and this true, so ImGui sees the button down for one frame and up in
      // the next.
      mousePressed_[b] = mousePressed_[b] || mouseDown_[b];
    }
  }
  // SDL follows the closing of the last window with SDL_QUIT. Both just set the flag, so the two
  // arriving in one frame count as a single close and do not use up the warning and the
  // confirmation together.
  if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
                             e.window.windowID == SDL_GetWindowID(window_)))
    closing_ = true;
  // While a text field takes typing, Delete has to erase a character and not the selected spring.
  // Ctrl+S is held back by the same test.
  if (e.type == SDL_KEYDOWN && !ImGui::GetIO().WantTextInput) {
    if (e.key.keysym.scancode == SDL_SCANCODE_S && (e.key.keysym.mod & KMOD_CTRL)) SaveNow();
    if (e.key.keysym.scancode == SDL_SCANCODE_DELETE) editing_.RemoveSelected();
  }
}

bool EditorWindow::Frame() {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    HandleEvent(e);
  if (closing_) {
    closing_ = false;
    // Unsaved work is pointed out once; a second close discards it.
    if (!editing_.Unsaved() || closeWarned_) return false;
    closeWarned_ = true;
    status_ = "unsaved changes: save, or close again to discard them";
  }
  const uint64_t now = SDL_GetPerformanceCounter();
  // A stall steps the view's engine by at most a tenth of a second: 5 seconds without a frame
  // still count as 0.1.
  const float seconds =
      std::min(0.1f, static_cast<float>(static_cast<double>(now - lastCounter_) /
                                        static_cast<double>(SDL_GetPerformanceFrequency())));
  lastCounter_ = now;

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The mouse from its events rather than from polling SDL's state, which
  // events queued by a script (or replayed) never reach.
  ImGuiIO& io = ImGui::GetIO();
  // A press is seen where it happened, even when the mouse moved on within the frame.
  const engine::Vector2 at = pressedThisFrame_ ? pressedAt_ : mouse_;
  pressedThisFrame_ = false;
  // Set after ImGui_ImplSDL2_NewFrame, which writes mouse state of its own, and before
  // ImGui::NewFrame, which works out hovering and clicks from it.
  io.MousePos = {at.x, at.y};
  for (int b = 0; b < 3; ++b) {
    io.MouseDown[b] = mouseDown_[b] || mousePressed_[b];
    mousePressed_[b] = false;
  }
  ImGui::NewFrame();
  widgets_.clear();
  Panels();
  ViewInput();
  ImGui::Render();

  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  view_.Update(editing_);
  view_.Draw(editing_, *renderer_, width, height, seconds);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  SDL_GL_SwapWindow(window_);

  // Left to the end because PlayLevel destroys the window, the renderer and ImGui's backends, all
  // of which the steps above still use.
  if (playAsked_) {
    playAsked_ = false;
    PlayLevel();
  }
  // The window is null here when PlayLevel could not open it again; the caller's loop then ends as
  // it does after a close.
  return window_ != nullptr;
}

// Places are set anew in every frame, so the columns follow a resized window. At 1280x800 the
// level panel covers x 0 to 330 and the right column starts at 950, with Elements 496 high and
// Problems filling the 304 below.
void EditorWindow::Panels() {
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos({0, 0});
  ImGui::SetNextWindowSize({kPanelWidth, size.y});
  ImGui::Begin("Level", nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
  LevelPanel();
  ImGui::End();

  ImGui::SetNextWindowPos({size.x - kPanelWidth, 0});
  ImGui::SetNextWindowSize({kPanelWidth, size.y * 0.62f});
  ImGui::Begin("Elements", nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
  ElementsPanel();
  ImGui::End();

  ImGui::SetNextWindowPos({size.x - kPanelWidth, size.y * 0.62f});
  ImGui::SetNextWindowSize({kPanelWidth, size.y * 0.38f});
  ImGui::Begin("Problems", nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
  ProblemsPanel();
  ImGui::End();
}

// The widgets write straight into the level, so Changed has to be called afterwards; it is called
// once at the end because it checks the whole level again. `|=` does not short-circuit, so a
// widget is still drawn after an earlier one reported a change.
void EditorWindow::LevelPanel() {
  LevelDescription& d = editing_.EditLevel();
  bool changed = false;
  ImGui::PushItemWidth(150);
  changed |= ImGui::InputText("name", &d.name);
  changed |= ImGui::SliderInt("runners", &d.runnerCount, 2, 10);
  changed |= ImGui::Checkbox("player on the centre lane", &d.centerPlayerOnStartLane);
  if (ImGui::CollapsingHeader("Platform builder", ImGuiTreeNodeFlags_DefaultOpen)) {
    LevelTrack& t = d.track;
    changed |= Field("FloorLength", t.FloorLength, 1);
    changed |= Field("EndingPlatformOffset", t.EndingPlatformOffset);
    changed |= Field("HorizontalScale", t.HorizontalScale, 1);
    changed |= Field("VerticalAdd", t.VerticalAdd, 1);
    changed |= Field("EmissionAreaRate", t.EmissionAreaRate);
  }
  if (ImGui::CollapsingHeader("Platforms and walls", ImGuiTreeNodeFlags_DefaultOpen)) {
    LevelTrack& t = d.track;
    changed |= Field("floor width", t.floorWidth);
    changed |= Field("start length", t.startingPlatformLength);
    changed |= Field("start width", t.startingPlatformWidth);
    changed |= Field("ending length", t.endingPlatformLength);
    changed |= Field("ending width", t.endingPlatformWidth);
    changed |= Field("side wall height", t.sideWallHeight);
  }
  if (ImGui::CollapsingHeader("Finish line")) {
    changed |= Field("line z", d.finishLine.z);
    // ImGui writes three floats starting at this address, which relies on x, y and z lying next to
    // each other.
    changed |= ImGui::InputFloat3("line size", &d.finishLine.size.x, "%.2f");
  }
  if (ImGui::CollapsingHeader("Maze")) {
    bool has = d.maze.has_value();
    if (ImGui::Checkbox("maze of low walls", &has)) {
      // The operations check the level themselves.
      if (has)
        editing_.AddMaze();
      else
        editing_.RemoveMaze();
    }
    // Asks the level again and not `has`, since the checkbox may just have added or removed the
    // maze.
    if (d.maze) {
      LevelMaze& m = *d.maze;
      changed |= ImGui::SliderInt("rows", &m.rows, 1, 32);
      changed |= ImGui::SliderInt("columns", &m.columns, 1, 32);
      changed |= Field("cell size", m.cellSize);
      changed |= Field("from z", m.fromZ, 1);
      changed |= Field("wall height", m.wallHeight);
      changed |= Field("wall thickness", m.wallThickness, 0.05f);
      changed |= ImGui::InputInt("maze seed", &m.seed);
    }
  }
  if (ImGui::CollapsingHeader("Rivals", ImGuiTreeNodeFlags_DefaultOpen)) {
    bool own = d.rivals.has_value();
    // Unticking drops the whole block, so ticking again starts from the values below and not from
    // earlier edits.
    if (ImGui::Checkbox("level's own rival settings", &own)) {
      if (own)
        d.rivals = LevelRivals{{4.2f, 5.0f}, 3, 0.85f, 1.2f};
      else
        d.rivals.reset();
      changed = true;
    }
    if (d.rivals) {
      LevelRivals& r = *d.rivals;
      changed |= ImGui::InputFloat2("speed range", &r.randomSpeedRange.x, "%.2f");
      changed |= Field("player range", r.playerRange);
      changed |= Field("slow multiplier", r.speedSlowMultiplier, 0.05f);
      changed |= Field("fast multiplier", r.speedFastMultiplier, 0.05f);
      changed |= ImGui::SliderFloat("nearby spring", &r.useNearbySpringProc, 0, 1);
      changed |= ImGui::SliderFloat("wait if taken", &r.waitForSpringIfOccupiedProc, 0, 1);
    }
  }
  ImGui::PopItemWidth();
  if (changed) editing_.Changed();
}

void EditorWindow::ElementsPanel() {
  if (Button("Add spring")) editing_.AddSpring(false);
  ImGui::SameLine();
  if (Button("Add ending spring")) editing_.AddSpring(true);
  if (Button("Add tutorial spring")) editing_.AddTutorialSpring();
  ImGui::SameLine();
  if (Button("Remove")) editing_.RemoveSelected();
  ImGui::SetNextItemWidth(90);
  ImGui::InputInt("seed", &scatterSeed_);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(70);
  ImGui::InputFloat("apart", &scatterSpacing_, 0, 0, "%.1f");
  // Closer than a pad's width the volumes would overlap; far beyond a track nothing fits.
  scatterSpacing_ = std::clamp(scatterSpacing_, 2.5f, 50.0f);
  if (Button("Scatter springs")) {
    // A negative seed counts as 0; cast directly to uint64_t, -1 would become
    // 18446744073709551615.
    const int placed =
        editing_.ScatterSprings(static_cast<uint64_t>(std::max(0, scatterSeed_)), scatterSpacing_);
    status_ = "scattered " + std::to_string(placed) + " springs";
  }
  if (Button("Play")) playAsked_ = true;
  ImGui::SameLine();
  if (Button("Save")) SaveNow();
  ImGui::SameLine();
  ImGui::TextUnformatted(editing_.Unsaved() ? "(unsaved)" : "(saved)");
  ImGui::Separator();

  ImGui::BeginChild("list", {0, ImGui::GetContentRegionAvail().y * 0.5f}, true);
  const std::vector<bool>& off = editing_.ThrowsOff();
  // Elements returns a list of its own, so selecting inside the loop does not disturb it. The
  // label serves as ImGui's id for the row too, and the index in it keeps the springs apart.
  for (const ElementRef& e : editing_.Elements()) {
    const std::string label = editing_.Label(e);
    const bool throwsOff =
        e.kind == ElementKind::Spring && static_cast<size_t>(e.index) < off.size() && off[e.index];
    if (throwsOff) ImGui::PushStyleColor(ImGuiCol_Text, kProblemColour);
    if (ImGui::Selectable(label.c_str(), editing_.Selected() == e)) editing_.Select(e);
    if (throwsOff) ImGui::PopStyleColor();
    Remember(label);
  }
  ImGui::EndChild();

  const auto selected = editing_.Selected();
  if (!selected) {
    ImGui::TextWrapped("Select an element in the list or click it in the view; drag it to move it.");
    return;
  }
  ImGui::Text("%s", editing_.Label(*selected).c_str());
  ImGui::PushItemWidth(150);
  engine::Vector3 at = editing_.Position(*selected);
  bool moved = false;
  // The finish line has no x of its own: Position reports 0 for it and MoveTo ignores the value.
  if (selected->kind != ElementKind::FinishLine) moved |= Field("x", at.x);
  moved |= Field("z", at.z, 0.5f);
  if (moved) editing_.MoveTo(*selected, at);
  LevelDescription& d = editing_.EditLevel();
  // Looked up afresh in each frame and not kept, because adding or removing springs moves the
  // vector's elements and would leave an old pointer dangling.
  LevelSpring* spring =
      selected->kind == ElementKind::Spring ? &d.springs[static_cast<size_t>(selected->index)]
      : selected->kind == ElementKind::TutorialSpring && d.tutorialSpring ? &*d.tutorialSpring
                                                                          : nullptr;
  if (spring) {
    bool changed = false;
    changed |= Field("yaw", spring->yaw, 5);
    changed |= Field("MaxJumpAngle", spring->MaxJumpAngle, 5);
    changed |= Field("resetDelay", spring->resetDelay);
    if (selected->kind == ElementKind::Spring)
      changed |= ImGui::Checkbox("IsEndingSpring", &spring->IsEndingSpring);
    if (changed) editing_.Changed();
  }
  ImGui::PopItemWidth();
}

void EditorWindow::ProblemsPanel() {
  if (!status_.empty()) ImGui::TextWrapped("%s", status_.c_str());
  if (editing_.Valid()) {
    ImGui::PushStyleColor(ImGuiCol_Text, kGoodColour);
    ImGui::TextWrapped("The level is playable.");
    ImGui::PopStyleColor();
    return;
  }
  ImGui::PushStyleColor(ImGuiCol_Text, kProblemColour);
  for (const std::string& problem : editing_.Problems())
    ImGui::TextWrapped("%s", problem.c_str());
  ImGui::PopStyleColor();
}

// The view takes the mouse wherever no panel does.
void EditorWindow::ViewInput() {
  ImGuiIO& io = ImGui::GetIO();
  // Tested before the early return, so letting go over a panel ends the drag too. A drag under way
  // carries on across panels, which the next test allows.
  if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) dragging_ = false;
  if (io.WantCaptureMouse && !dragging_) return;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  const float scale = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1;
  // ImGui's mouse is in window points from the top; the view's screen in pixels from the bottom.
  const auto screen = [&](ImVec2 p) {
    // The inverse of WindowPointOf: at twice the density with a drawable 1600 high, window point
    // (200, 200) becomes (400, 1600 - 400) = (400, 1200).
    return engine::Vector2(p.x * scale, static_cast<float>(ph) - p.y * scale);
  };
  const std::optional<engine::Vector3> ground = view_.GroundPoint(screen(io.MousePos));
  if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && ground) {
    // ElementNear gives nothing when no element is within reach, and a drag starts only if
    // something is selected after this call.
    editing_.Select(editing_.ElementNear(*ground, kPickReach));
    dragging_ = editing_.Selected().has_value();
  } else if (dragging_ && ground && (io.MouseDelta.x != 0 || io.MouseDelta.y != 0)) {
    // Reached only when the mouse has moved. Without that condition a plain click 1 unit beside a
    // spring would pull the spring to the pointer, and holding still would check the level again
    // in every frame.
    editing_.MoveTo(*editing_.Selected(), *ground);
  }
  if (ImGui::IsMouseDragging(ImGuiMouseButton_Right) && ground) {
    // Panning by the old ground point minus the new one keeps the same ground under the pointer: a
    // mouse going from x 3 to x 5 shifts the focus by -2.
    const ImVec2 before{io.MousePos.x - io.MouseDelta.x, io.MousePos.y - io.MouseDelta.y};
    if (const auto from = view_.GroundPoint(screen(before))) view_.Pan(*from - *ground);
  }
  // A power makes opposite turns cancel: one notch forward is 1.15, two are 1.3225, and one back
  // is about 0.87, which is 1 / 1.15.
  if (io.MouseWheel != 0) view_.Zoom(std::pow(1.15f, io.MouseWheel));
}

void EditorWindow::SaveNow() {
  const engine::Status saved = editing_.Save();
  status_ = saved ? "saved " + editing_.Path().string() : saved.error();
}

void EditorWindow::PlayLevel() {
  // Asks for less than Save does: a level that parses but has geometry problems can be played.
  // When it is not buildable, Check has put the parse error in the list, so front() exists.
  if (!editing_.Buildable()) {
    status_ = "cannot play: " + editing_.Problems().front();
    return;
  }
  // From here on failures set status_ and do not return, because the editor's window has to be
  // made again at the end.
  DestroyWindow();
  std::ostream quiet(nullptr);
  std::ostream& out = options_.out ? *options_.out : quiet;
  engine::BackendSet backends = engine::BackendSet::Null();
  backends.makeRender = []() -> std::unique_ptr<engine::RenderBackend> {
    auto backend = engine::MakeGlRenderBackend();
    return backend ? std::move(*backend) : nullptr;
  };
  // The level goes in as it stands in memory, unsaved edits included, and the file is not touched.
  auto created = GameSession::Create(options_.game, out, {editing_.Level()},
                                     std::make_unique<engine::MemoryPreferenceStore>(),
                                     GameSession::Player::Person, std::move(backends));
  if (created) {
    // Owned by this block, so the session is gone before the editor's window is reopened. The
    // engine reference taken below and captured by the listener is good only for that long.
    std::unique_ptr<GameSession> game = std::move(*created);
    engine::Engine& engine = game->engine();
    // The end panel's next-level button is the way back.
    game->assets().requestNextLevel.AddListener([&engine] { engine.RequestQuit(); });
    engine::WindowOptions window;
    window.width = options_.game.windowWidth;
    window.height = options_.game.windowHeight;
    window.title = "Sprung - playing " + editing_.Level().name;
    const engine::WindowedRun run = engine::RunWindowed(engine, game->backends(), window);
    status_ = run.exit == engine::WindowedExit::Failed ? "cannot play: " + run.error : "back from playing";
  } else {
    status_ = "cannot play: " + created.error();
  }
  // If this fails window_ stays null, which Frame reports by returning false.
  if (const engine::Status reopened = CreateWindow(); !reopened) status_ = reopened.error();
}

int RunEditor(const std::string& path, const CommandLine& options, std::ostream& out, std::ostream& err) {
  engine::Result<LevelEditing> editing = LevelEditing::Open(path);
  if (!editing) {
    err << "sprung: " << editing.error() << "\n";
    return 2;
  }
  EditorWindowOptions windowOptions;
  windowOptions.game = options;
  windowOptions.out = &out;
  auto window = EditorWindow::Open(std::move(*editing), windowOptions);
  if (!window) {
    err << "sprung: no editor window: " << window.error() << "\n";
    return 1;
  }
  // Paced to about 60 frames a second where the display does not pace the swap.
  uint32_t frameStart = SDL_GetTicks();
  while ((*window)->Frame()) {
    const uint32_t spent = SDL_GetTicks() - frameStart;
    // A frame that took 5 ms waits 10 more, while one held to 16 ms by the display waits none. The
    // start is taken again after the delay, so the wait does not count as work in the next round.
    if (spent < 15) SDL_Delay(15 - spent);
    frameStart = SDL_GetTicks();
  }
  return 0;
}

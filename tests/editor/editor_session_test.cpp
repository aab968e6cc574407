// An author's session in the editor's window, through real SDL events on
// SDL's offscreen driver: open a shipped level, add a spring with the button,
// drag it along the track in the view, save with the button; the saved file
// is a playable level and plays headless.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "editor/editor_window.h"
#include "leveltool/level_checks.h"
#include "leveltool/race_simulation.h"
#include "scene/level_file.h"
#include "support/windowed_test_support.h"

namespace fs = std::filesystem;

namespace {

// Plays the part of a person at the editor window: mouse and quit events go into SDL's queue,
// window.Frame() takes them in, and the tests read the outcome from the window's editing state,
// its status text and the saved file. Click and Drag run a frame after each event, so a press is
// handled before its release is queued. Every test first sets the video driver, then opens the
// copied level and moves it into the window, after which the level is reached through
// window.editing().
void PushMotion(engine::Vector2 at) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<int>(at.x);
  e.motion.y = static_cast<int>(at.y);
  SDL_PushEvent(&e);
}

// The event carries its direction twice, in type and in state, and both have to agree; a type
// other than SDL_MOUSEBUTTONDOWN is sent as released. The position is cut to whole pixels, as in
// PushMotion.
void PushButton(uint32_t type, engine::Vector2 at) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<int>(at.x);
  e.button.y = static_cast<int>(at.y);
  SDL_PushEvent(&e);
}

// Gives each test its own copy of the level to save over. The process id in the folder name keeps
// test programs that run side by side out of each other's files.
class EditorSession : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::KeepGlDriverMapped();
    folder_ = fs::temp_directory_path() / ("sprung-editor-" + std::to_string(::getpid()));
    // Clears what an aborted run with the same process id may have left; fs::copy_file without
    // options fails when the destination already exists.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = folder_ / "level_1.json";
    fs::copy_file(fs::path(__FILE__).parent_path() / "levels" / "two_lanes.json", path_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A click as a hand makes it: move there, press, release, a frame each.
  void Click(EditorWindow& window, const std::string& label) {
    const auto at = window.WidgetCentre(label);
    // An ASSERT in a helper returns from the helper only, so after a missing widget the calling
    // test still goes on to its own checks.
    ASSERT_TRUE(at.has_value()) << "no widget '" << label << "' on the screen";
    PushMotion(*at);
    ASSERT_TRUE(window.Frame());
    PushButton(SDL_MOUSEBUTTONDOWN, *at);
    ASSERT_TRUE(window.Frame());
    PushButton(SDL_MOUSEBUTTONUP, *at);
    ASSERT_TRUE(window.Frame());
  }

  void Drag(EditorWindow& window, engine::Vector2 from, engine::Vector2 to) {
    PushMotion(from);
    ASSERT_TRUE(window.Frame());
    PushButton(SDL_MOUSEBUTTONDOWN, from);
    ASSERT_TRUE(window.Frame());
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
      // The cast keeps the division from being done in integers, which would give 0 until the last
      // step. Step 3 of 6 lies halfway, and step 6 is exactly the end point, so the button is
      // released where the pointer already is.
      PushMotion(from + (to - from) * (static_cast<float>(i) / kSteps));
      ASSERT_TRUE(window.Frame());
    }
    PushButton(SDL_MOUSEBUTTONUP, to);
    ASSERT_TRUE(window.Frame());
  }

  fs::path folder_, path_;
};

TEST_F(EditorSession, OpenAddAPadDragItSaveAndTheFilePlays) {
  // Set before the window opens, because SDL picks its driver when video starts. Being declared
  // first it is destroyed last, so the setting outlasts the window.
  test_support::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  auto editing = LevelEditing::Open(path_);
  ASSERT_TRUE(editing.ok()) << editing.error();
  // Counted now, since the level is moved into the window below.
  const size_t before = editing->Level().springs.size();
  EditorWindowOptions options;
  options.width = 1280;
  options.height = 800;
  auto opened = EditorWindow::Open(std::move(*editing), options);
  ASSERT_TRUE(opened.ok()) << opened.error();
  // The first star reaches the owning pointer inside the result, the second the window itself; the
  // reference holds as long as opened lives.
  EditorWindow& window = **opened;
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(window.Frame());

  Click(window, "Add spring");
  ASSERT_EQ(window.editing().Level().springs.size(), before + 1);
  const auto added = window.editing().Selected();
  ASSERT_TRUE(added.has_value());
  EXPECT_EQ(added->kind, ElementKind::Spring);
  EXPECT_TRUE(window.editing().Unsaved());

  // Dragged 6 units along the track in the view, it lands there.
  const engine::Vector3 from = window.editing().Position(*added);
  const engine::Vector3 to = from + engine::Vector3(0.5f, 0, -6);
  // Both window points are worked out before the first event, so they belong to the view as it
  // stands before the drag. Cutting them to whole pixels is one reason the landing is checked to
  // 0.3 and not exactly.
  Drag(window, window.WindowPointOf(from), window.WindowPointOf(to));
  const engine::Vector3 moved = window.editing().Position(*added);
  EXPECT_NEAR(moved.x, to.x, 0.3f);
  EXPECT_NEAR(moved.z, to.z, 0.3f);
  EXPECT_TRUE(window.editing().Valid());

  // A width the file refuses: listed, the last good build stays on screen, and Save refuses.
  window.editing().EditLevel().track.floorWidth = -1;
  // A direct write through EditLevel() is followed by Changed(), so that the problems are worked
  // out again for the new value.
  window.editing().Changed();
  ASSERT_TRUE(window.Frame());
  Click(window, "Save");
  EXPECT_TRUE(window.editing().Unsaved());
  // rfind with position 0 can match at the very start only, which makes this a "starts with"
  // check.
  EXPECT_EQ(window.Status().rfind("not saved: ", 0), 0u) << window.Status();
  window.editing().EditLevel().track.floorWidth = 8;
  window.editing().Changed();

  Click(window, "Save");
  EXPECT_FALSE(window.editing().Unsaved()) << window.Status();

  const engine::Result<LevelDescription> saved = LoadLevelFile(path_);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_TRUE(LevelFileProblems(path_).empty());
  ASSERT_EQ(saved->springs.size(), before + 1);
  // The index handed out when the spring was added must still find it in the file, so neither the
  // drag nor the save may reorder the springs.
  EXPECT_NEAR(saved->springs[static_cast<size_t>(added->index)].position.z, to.z, 0.3f);

  const RaceOutcome race = SimulateRace(*saved, 3, PilotSkill::Expert());
  EXPECT_TRUE(race.ended);
  EXPECT_GT(race.seconds, 0);
  EXPECT_GT(race.launches, 0);
}

// "Play" hands over to the game's own window; closing that window comes back
// to the editor with the level as it was.
TEST_F(EditorSession, PlayRunsTheLevelInTheGamesWindowAndComesBack) {
  test_support::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  auto editing = LevelEditing::Open(path_);
  ASSERT_TRUE(editing.ok());
  std::ostringstream race;
  EditorWindowOptions options;
  options.game.windowWidth = 360;
  options.game.windowHeight = 640;
  // The game's output is collected here and searched below for the loaded level's name, which
  // shows that the game really ran this level.
  options.out = &race;
  auto opened = EditorWindow::Open(std::move(*editing), options);
  ASSERT_TRUE(opened.ok()) << opened.error();
  EditorWindow& window = **opened;
  ASSERT_TRUE(window.Frame());
  const auto play = window.WidgetCentre("Play");
  ASSERT_TRUE(play.has_value());
  // Click() won't do here: its last frame would start the game before the timer that closes it
  // exists. So the release is held back until the timer is running.
  PushMotion(*play);
  ASSERT_TRUE(window.Frame());
  PushButton(SDL_MOUSEBUTTONDOWN, *play);
  ASSERT_TRUE(window.Frame());
  // The person closes the game's window a little after it opens.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
  const SDL_TimerID closer = SDL_AddTimer(
      1500,
      [](uint32_t, void*) -> uint32_t {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        // Zero makes the timer fire once. Any other value would be the next interval, and a
        // further quit could reach the editor itself.
        return 0;
      },
      nullptr);
  PushButton(SDL_MOUSEBUTTONUP, *play);
  // This one frame takes the release, runs the whole game and returns after the game's window has
  // closed, which is why the quit has to come from a timer.
  EXPECT_TRUE(window.Frame()) << "the editor is back after the game's window closed";
  // Cancels a quit still pending if the game ended before the 1.5 seconds were up.
  SDL_RemoveTimer(closer);
  SDL_QuitSubSystem(SDL_INIT_TIMER);
  EXPECT_EQ(window.Status(), "back from playing");
  EXPECT_NE(race.str().find("loaded 'Two Lanes'"), std::string::npos) << race.str();
  EXPECT_FALSE(window.editing().Unsaved());
  EXPECT_TRUE(window.Frame());
  EXPECT_TRUE(window.WidgetCentre("Save").has_value());
}

// Frame() returns true while the editor stays open. With an unsaved spring the first quit only
// changes the status text; the second, with nothing done in between, makes Frame() return false.
TEST_F(EditorSession, AnUnsavedLevelSurvivesTheFirstClose) {
  test_support::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  auto editing = LevelEditing::Open(path_);
  ASSERT_TRUE(editing.ok());
  auto opened = EditorWindow::Open(std::move(*editing), {});
  ASSERT_TRUE(opened.ok()) << opened.error();
  EditorWindow& window = **opened;
  ASSERT_TRUE(window.Frame());
  Click(window, "Add spring");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(window.Frame()) << "the first close points out the unsaved spring";
  EXPECT_NE(window.Status().find("unsaved"), std::string::npos);
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window.Frame());
}

}  // namespace

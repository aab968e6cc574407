#pragma once
// Plays the game headless through the same input a person uses: it presses
// and releases the pointer to dismiss the start prompt, holds the stick
// forward while the race runs, and taps the end panel's next-level button at
// its place on the screen once every runner has finished, or once it has
// waited rivalWaitSeconds of game time for the last ones. Its skill says how
// quick and exact it is (pilot_skill.h): the expert by default.
//
// On the launch tutorial it does as the prompts say: on the frozen "SLIDE"
// prompt it drags (at least a few pixels, even when the runner already faces
// its aim), keeps the finger down, and lifts it once "RELEASE TO JUMP" shows
// (or after 3 seconds of real time without it).
//
// On a level with a maze (mazeExit set), holding forward would leave the
// runner against the maze's first wall: until the runner is past the exit it
// steers the stick towards the next corner of the navigation system's path to
// the exit, and holds forward again beyond it.

#include <optional>
#include <vector>

#include "app/pilot_skill.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/random.h"
#include "platform/input/game_controller.h"
#include "platform/shared/shared.h"
#include "platform/ui/button.h"

class Autopilot : public engine::Component {
 public:
  engine::VirtualStick* stick = nullptr;  // the stick device it holds
  std::vector<engine::Handle<engine::Button>> nextLevelButtons;

  // Set before the first frame; the draws start over from its seed.
  void SetSkill(const PilotSkill& skill);
  const PilotSkill& Skill() const { return skill_; }

  // Bound to the start prompt appearing: a tap in the middle of the screen.
  void OnPromptShown() { StartRoutine(ReactThenTap()); }
  void OnRaceStart();
  void OnRaceEnd();
  // Bound to the player's runner locking onto a spring: press, drag sideways
  // until the runner faces `aimX` down the track, and lift the finger.
  void OnLockedOnSpring() { StartRoutine(AimAndRelease()); }
  // Bound to the launch tutorial's moments: the slide prompt froze the game; the release prompt
  // is up.
  void OnSlidePrompt() { slidePrompt_ = true; }
  void OnReleasePrompt() { releasePrompt_ = true; }

  engine::SharedObject* playerRunner = nullptr;
  engine::ObjectList* allRunners = nullptr;       // with finishedRunners: whether the race is over
  engine::ObjectList* finishedRunners = nullptr;  // for everyone; unset, the button is tapped at once
  float rivalWaitSeconds = 60;
  // Raised once per end panel, just before the next-level tap.
  engine::CallbackList onRaceOver;
  float aimX = 0;         // world x the autopilot steers its launches towards
  float aimDistance = 7;  // how far ahead along z that point is taken
  // A point on the floor just past the level's maze, set at each level's load; unset on a level
  // without one. The runner is through once its z passes this point's, less half a unit.
  std::optional<engine::Vector3> mazeExit;

  void Update() override;

 private:
  engine::Vector2 ScreenCentre() const;
  engine::Routine TapAt(engine::Vector2 position);
  engine::Routine ReactThenTap();
  engine::Routine AimAndRelease();
  void Steer();
  // The stick's direction (unit length) along the path to mazeExit; nothing once the runner is
  // through, without a runner, or when the navigation has no path for it.
  std::optional<engine::Vector2> MazeHeading() const;

  bool RaceOver();

  PilotSkill skill_;
  engine::Random draws_{0};
  bool running_ = false;    // from the race start to its end, while no spring holds the runner
  double nextSteerAt_ = 0;  // real time of the stick's next wander
  float wander_ = 0;        // the stick's sideways wander now, in a maze across the heading
  mutable std::vector<engine::Vector3> corners_;  // the last path, kept to spare allocations

  bool tapping_ = false;
  bool slidePrompt_ = false;
  bool releasePrompt_ = false;
  float panelSince_ = -1;  // game time the next-level button appeared; -1 while none is up
};

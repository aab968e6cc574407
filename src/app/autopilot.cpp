#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/input/pointer.h"
#include "platform/nav/navigation_system.h"
#include "platform/ui/rect_transform.h"

void Autopilot::SetSkill(const PilotSkill& skill) {
  skill_ = skill;
  draws_.Seed(skill.seed);
}

void Autopilot::OnRaceStart() {
  running_ = true;
  nextSteerAt_ = 0;
  stick->SetStick({0, 1});
}

void Autopilot::OnRaceEnd() {
  running_ = false;
  stick->SetStick({0, 0});
}

// A person's thumb does not hold a straight line: the stick wanders sideways
// and comes back, a new direction every so often.
void Autopilot::Steer() {
  if (!running_) return;
  const std::optional<engine::Vector2> heading = MazeHeading();
  if (!heading) {
    if (skill_.steerNoise <= 0) return;
    const double now = time().unscaledTime;
    if (now < nextSteerAt_) return;
    nextSteerAt_ = now + skill_.steerChangeSeconds;
    wander_ = draws_.Range(-skill_.steerNoise, skill_.steerNoise);
    stick->SetStick({wander_, 1});
    return;
  }
  // In the maze the heading turns every corner, so the stick is set every
  // frame; the thumb's wander stays on its own clock, across the heading.
  if (skill_.steerNoise > 0 && time().unscaledTime >= nextSteerAt_) {
    nextSteerAt_ = time().unscaledTime + skill_.steerChangeSeconds;
    wander_ = draws_.Range(-skill_.steerNoise, skill_.steerNoise);
  }
  const engine::Vector2 across(heading->y, -heading->x);
  stick->SetStick(*heading + across * wander_);
}

std::optional<engine::Vector2> Autopilot::MazeHeading() const {
  if (!mazeExit) return std::nullopt;
  auto* runner = engine::ObjectAs<engine::GameObject>(playerRunner ? playerRunner->Value() : nullptr);
  if (!runner) return std::nullopt;
  const engine::Vector3 at = runner->transform().Position();
  if (at.z > mazeExit->z - 0.5f) return std::nullopt;
  const engine::NavigationSystem& nav = engine::NavigationSystem::Active(engine());
  if (!nav.FindPath(at, *mazeExit, corners_)) return std::nullopt;
  // The first corner is where the runner stands, on the mesh; one close
  // enough to have been reached gives no direction, so the next one leads.
  for (const engine::Vector3& corner : corners_) {
    const engine::Vector2 to(corner.x - at.x, corner.z - at.z);
    const float length = std::sqrt(to.x * to.x + to.y * to.y);
    if (length > 0.2f) return to / length;
  }
  return std::nullopt;
}

engine::Vector2 Autopilot::ScreenCentre() const {
  return engine::Screen::Of(engine()).Size() * 0.5f;
}

// A press in one frame and the release in the next, as a finger's tap lands.
engine::Routine Autopilot::TapAt(engine::Vector2 position) {
  tapping_ = true;
  engine::Pointer& pointer = engine::Pointer::Of(engine());
  pointer.PressAt(position);
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  pointer.Release();
  co_await engine::NextFrame();
  tapping_ = false;
}

engine::Routine Autopilot::ReactThenTap() {
  if (skill_.promptReaction > 0)
    co_await engine::WaitForSecondsRealtime{draws_.Range(0.0f, skill_.promptReaction)};
  co_await TapAt(ScreenCentre());
}

bool Autopilot::RaceOver() {
  if (panelSince_ < 0) panelSince_ = time().time;
  const bool everyoneIn = !allRunners || !finishedRunners || finishedRunners->Count() >= allRunners->Count();
  return everyoneIn || time().time - panelSince_ >= rivalWaitSeconds;
}

void Autopilot::Update() {
  Steer();
  if (tapping_) return;
  for (auto& handle : nextLevelButtons) {
    engine::Button* button = handle.Get();
    if (!button || !button->gameObject().ActiveInHierarchy() || !button->IsInteractable()) continue;
    auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    if (!rect || !RaceOver()) return;
    panelSince_ = -1;
    onRaceOver.Invoke();
    StartRoutine(TapAt(rect->ScreenRect().Center()));
    return;
  }
  panelSince_ = -1;
}

// Turns the runner the way a finger would: a sideways drag of a few pixels
// per frame, until its yaw points at the aim, then the release launches it.
// A less skilled pilot presses late, aims off, may let go partway, and may
// keep the finger down a while once aimed.
engine::Routine Autopilot::AimAndRelease() {
  tapping_ = true;
  const bool wasRunning = running_;
  running_ = false;
  engine::Pointer& pointer = engine::Pointer::Of(engine());
  const engine::Vector2 centre = ScreenCentre();
  if (skill_.springReaction > 0)
    co_await engine::WaitForSecondsRealtime{draws_.Range(0.0f, skill_.springReaction)};
  const float aimOff = skill_.aimNoise > 0 ? draws_.Range(-skill_.aimNoise, skill_.aimNoise) : 0;
  // Letting go early: once the error is down to this share of where it began.
  const float earlyShare = skill_.earlyReleaseChance > 0 && draws_.Chance(skill_.earlyReleaseChance)
                               ? draws_.Range(0.3f, 0.8f)
                               : 0;
  pointer.PressAt(centre);
  co_await engine::WaitForSecondsRealtime{0.15f};  // the lock's snap is over
  float x = centre.x;
  float lastYaw = 1000;
  int moves = 0;
  float firstError = -1;
  const float pixelsPerDegree = static_cast<float>(engine::Screen::Of(engine()).Width()) / 500.0f;
  for (int frame = 0; frame < 120; ++frame) {
    auto* runner = engine::ObjectAs<engine::GameObject>(playerRunner ? playerRunner->Value() : nullptr);
    if (!runner) break;
    const engine::Vector3 at = runner->transform().Position();
    const engine::Vector3 forward = runner->transform().Forward();
    const float yaw = std::atan2(forward.x, forward.z) * engine::kRad2Deg;
    const float wanted = std::atan2(aimX - at.x, aimDistance) * engine::kRad2Deg + aimOff;
    const float error = wanted - yaw;
    if (firstError < 0) firstError = std::fabs(error);
    // Aimed, or held at the spring's largest angle: let go.
    if (std::fabs(error) < 1.0f || std::fabs(yaw - lastYaw) < 0.01f) break;
    if (earlyShare > 0 && std::fabs(error) <= firstError * earlyShare) break;
    lastYaw = yaw;
    // Steps of at least 3 pixels: smaller ones are lost to the drag's dead zone.
    const float step = std::clamp(error * pixelsPerDegree, -20.0f, 20.0f);
    x += std::fabs(step) < 3 ? std::copysign(3.0f, step) : step;
    pointer.MoveTo(x, centre.y);
    ++moves;
    co_await engine::NextFrame();
  }
  if (slidePrompt_) {
    // The prompt asks for a slide: a runner already aimed still gets one, there and back.
    for (float wiggle : {4.0f, -4.0f}) {
      if (moves > 0) break;
      x += wiggle;
      pointer.MoveTo(x, centre.y);
      co_await engine::NextFrame();
    }
    const double asked = time().realtimeSinceStartup;
    while (!releasePrompt_ && time().realtimeSinceStartup - asked < 3.0)
      co_await engine::NextFrame();
    slidePrompt_ = false;
    releasePrompt_ = false;
  }
  if (skill_.lateRelease > 0) co_await engine::WaitForSecondsRealtime{draws_.Range(0.0f, skill_.lateRelease)};
  pointer.Release();
  co_await engine::NextFrame();
  running_ = wasRunning;
  tapping_ = false;
}

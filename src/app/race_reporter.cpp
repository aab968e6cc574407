/*
 * Turns race events into timestamped lines and keeps the totals the closing summary prints. The
 * handlers read the runner lists and the current level from the shared assets when they are
 * called, so those must be up to date before the event is raised. Line adds the time and level
 * number that OnLevelLoaded advances, while finishes, wins and unfinished runners add up over the
 * levels until PrintSummary reads them.
 */
#include "app/race_reporter.h"

#include <cmath>
#include <iomanip>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "runners/player_controller.h"
#include "springs/runner_spring_handler.h"

void RaceReporter::Line(const std::string& text) {
  // A stream of its own keeps the two-decimal format from sticking to *out.
  std::ostringstream at;
  at << std::fixed << std::setprecision(2) << time().time;
  // Flushed: a windowed run is watched as it goes, and may be cut off.
  *out << "[" << at.str() << "s] level " << levelNumber_ << ": " << text << std::endl;
}

// Having a PlayerController is what marks the player. A rival is named by its index in allRunners,
// so its name holds only while that list keeps its order. OnRunnerFinished compares the result
// with "player", so the two texts must change together.
std::string RaceReporter::RunnerName(engine::Object* runner) const {
  auto* go = engine::ObjectAs<engine::GameObject>(runner);
  if (go && go->GetComponent<PlayerController>()) return "player";
  return "rival " + std::to_string(assets->allRunners.IndexOf(runner));
}

void RaceReporter::OnLevelLoaded() {
  // Raised before Line so that the "loaded" line already carries the new number. It counts loads
  // from 1, so a level loaded again gets a new number though its index is the same.
  ++levelNumber_;
  auto* level = assets->currentLevelObject.Value();
  Line("loaded '" + (level ? level->Name() : std::string("?")) + "' (index " +
       std::to_string(assets->currentLevel.Value()) + ")");
}

void RaceReporter::OnRaceStart() {
  Line("start, " + std::to_string(assets->allRunners.Count()) + " runners");
}

void RaceReporter::OnRunnerFinished(engine::Object* runner) {
  // The runner must already be in finishedRunners: index 0 there is place 1.
  const int place = assets->finishedRunners.IndexOf(runner) + 1;
  if (RunnerName(runner) == "player") playerPlaces_.push_back(place);
  std::ostringstream where;
  if (auto* go = engine::ObjectAs<engine::GameObject>(runner)) {
    where << std::fixed << std::setprecision(2) << " at z " << go->transform().Position().z;
  }
  Line("finish " + std::to_string(place) + ": " + RunnerName(runner) + where.str());
}

void RaceReporter::OnWin() {
  ++wins_;
  Line("win");
}

void RaceReporter::OnFail() {
  Line("lose");
}

void RaceReporter::OnEndPanel() {
  ++levelsEnded_;
  Line("end panel");
}

void RaceReporter::OnRaceOver() {
  const int all = assets->allRunners.Count();
  const int still = all - assets->finishedRunners.Count();
  // Adds up over the levels, so a second call for the same race would count its stragglers twice.
  // With 8 runners and 5 finished it adds 3 and prints "3 of 8 runners still racing".
  unfinished_ += still;
  Line(still == 0 ? "every runner finished"
                  : std::to_string(still) + " of " + std::to_string(all) + " runners still racing");
}

void RaceReporter::PrintSummary() {
  std::ostringstream places;
  for (size_t i = 0; i < playerPlaces_.size(); ++i)
    places << (i ? " " : "") << playerPlaces_[i];
  // Played means the finishes recorded for the player, not the levels loaded.
  const int played = static_cast<int>(playerPlaces_.size());
  // Two wins in three played give 66.67, rounded to 67; with none played the rate is 0 instead of
  // a division by zero.
  const int winRate = played ? static_cast<int>(std::lround(100.0 * wins_ / played)) : 0;
  *out << "summary: " << played << " levels played, " << wins_ << " won, " << (played - wins_)
       << " lost; player places: " << places.str() << "; win rate " << winRate << "%; unfinished runners "
       << unfinished_ << "\n";
}

void RaceReporter::OnPlayerReleasedSpring() {
  auto* runner = engine::ObjectAs<engine::GameObject>(assets->playerRunner.Value());
  if (!runner) return;
  auto* handler = runner->GetComponent<RunnerSpringHandler>();
  SpringBehaviour* spring = handler ? handler->Spring() : nullptr;
  // With x as the first argument of atan2, yaw is 0 along +z and grows towards +x: a runner facing
  // midway between the two reads 45.0.
  const engine::Vector3 forward = runner->transform().Forward();
  // Rounded to the tenth the line shows, and + 0 turns a negative zero
  // positive: straight ahead reads "0.0" whichever side of it the rounding
  // errors of the runner's rotation fall.
  const float yaw = std::round(std::atan2(forward.x, forward.z) * engine::kRad2Deg * 10) / 10 + 0.0f;
  std::ostringstream line;
  line << std::fixed << std::setprecision(1) << "launch from "
       << (spring ? "'" + spring->gameObject().Name() + "'" : std::string("a spring")) << " at z "
       << runner->transform().Position().z << ", yaw " << yaw;
  Line(line.str());
}

void RaceReporter::OnPlayerLanded() {
  auto* runner = engine::ObjectAs<engine::GameObject>(assets->playerRunner.Value());
  if (!runner) return;
  std::ostringstream line;
  line << std::fixed << std::setprecision(1) << "landed at z " << runner->transform().Position().z;
  Line(line.str());
}
